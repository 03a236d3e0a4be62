#pragma once
#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/UiResources.h"

namespace ads {
class VideoPlayer;
struct VideoElement;
}  // namespace ads

namespace render {

// The rewarded video on screen, over the game and its UI: the video's own animation, and the
// SDK's controls over it: the "Ad" badge with the countdown to the reward, the close button,
// the progress bar, and the question an early close asks. Laid out on the 1280 × 720
// reference frame, scaled into the window the way the canvases are, with black bars beside it.
class VideoOverlay {
 public:
  explicit VideoOverlay(UiResources& resources) : resources(resources) {}

  // Appends the triangles (window pixels) of what `player` shows, nothing while it shows
  // nothing; true when the video is on screen: it takes the whole window, the bars beside its
  // frame left black.
  bool Collect(const ads::VideoPlayer& player, engine::Vector2 windowSize, std::vector<UiVertex>& vertices);

  // Where the controls are, in reference pixels.
  static engine::Rect CloseButton();
  static engine::Rect ConfirmCloseButton();
  static engine::Rect ResumeButton();

  // A tap at a point of the reference frame works the control under it, if any.
  static void Tap(ads::VideoPlayer& player, engine::Vector2 referencePoint);
  // Android's back button (Escape on a desktop): the close button, or "resume" while the
  // question is asked.
  static void Back(ads::VideoPlayer& player);
  // While a video is on screen it takes the window's presses, taps and keys, so the game
  // behind it gets none; releases and everything else pass on, so nothing the game holds
  // stays held. Gives whether the video took `event`.
  static bool TakeEvent(const SDL_Event& event, engine::Vector2 windowSize, ads::VideoPlayer& player);

 private:
  // Each draws at reference pixels; `scale` grows the thing about its centre.
  void Box(const engine::Rect& rect, const engine::Color& color);
  void Sprite(std::string_view name, const engine::Rect& rect, const engine::Color& color);
  void Label(std::string_view text, int fontSize, engine::Vector2 at, int align, const engine::Color& color,
             float scale = 1.0f);
  void Element(const ads::VideoElement& element, double seconds);
  void Controls(const ads::VideoPlayer& player);
  void CloseQuestion();

  engine::Vector2 ToWindow(engine::Vector2 reference) const;

  UiResources& resources;
  std::vector<UiVertex>* out = nullptr;
  engine::Rect viewport;
  float pixelsPerUnit = 1.0f;
};

}  // namespace render
