#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/TextAlignment.h"
#include "platform/render/UiResources.h"

namespace engine {
class Graphic;
class Image;
class Text;
class World;
}  // namespace engine

namespace render {

// A corner of a UI triangle: window pixels (origin top-left, y down), atlas coordinates and
// colour, as the vertex buffer holds it.
struct UiVertex {
  float x, y;
  float u, v;
  std::uint8_t r, g, b, a;
};

UiVertex ColouredVertex(engine::Vector2 position, engine::Vector2 uv, const engine::Color& color);

// Turns every active canvas into triangles, canvases and graphics back to front. The canvas
// covers the whole window at the scale of CanvasScaling. Images show their sprite (or a plain
// rect) filled from the left by fillAmount; a Button's own graphic is tinted by the button's
// state (Button's tints); a widget the game pad's focus is on is ringed; texts are laid out by
// LayoutText at their size times the canvas scale, titles (40 px and up) in bold; a mini-map
// radar is drawn by AddRadar.
class UiBatcher {
 public:
  explicit UiBatcher(UiResources& resources) : resources(resources) {}

  // Gives whether an opaque rect covers the whole window, so that nothing behind the UI shows
  // (a menu's backdrop) and the 3D view need not be drawn.
  bool Collect(const engine::World& world, engine::Vector2 windowSize, std::vector<UiVertex>& vertices);
  // A notice over everything: a dark band across the bottom of the window with the text in it.
  // After Collect, for the same window.
  void AddNotice(const std::string& text, std::vector<UiVertex>& vertices);

 private:
  void AddImage(const engine::Image& image, const engine::Rect& rect, const engine::Color& color,
                std::vector<UiVertex>& vertices);
  // The ring round a widget the game pad's focus is on, just outside its rect.
  void AddFocusRing(const engine::Rect& rect, std::vector<UiVertex>& vertices);
  void AddText(const std::string& text, int fontSize, engine::TextAlignment alignment, const engine::Rect& rect,
               const engine::Color& color, float scale, std::vector<UiVertex>& vertices);

  UiResources& resources;
  engine::Vector2 window{0.0f};
  float canvasScale = 1.0f;
  bool windowCovered = false;
  // Unknown sprite names already reported, so the log says it once.
  std::set<std::string, std::less<>> reportedSprites;
};

}  // namespace render
