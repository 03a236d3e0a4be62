/*
 * Turns the visible graphics of the canvases into one list of coloured, textured quads in window
 * pixels. Collect walks canvases and graphics in draw order, scales each rect from canvas units to
 * pixels and hands it to the adder for its type. Plain rects use the atlas's white area, so they
 * go in the same list as sprites and text. Collect also sets the window size and canvas scale that
 * AddNotice and the focus ring use later, and its result tells the caller whether an opaque rect
 * hides all that lies behind the UI.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaling.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/minimap/MinimapRadar.h"
#include "platform/render/RadarArt.h"
#include "platform/render/SpriteArt.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiQuads.h"

namespace render {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Compared with the font size before scaling, so a text does not change weight when the window is
// resized.
constexpr int boldFromSize = 40;

Color Tinted(const Color& c, const Color& tint) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// The colour a graphic shows now: a button's own graphic is tinted by the button's state.
Color ShownColor(const engine::Graphic& graphic) {
  const auto* button = graphic.gameObject().GetComponent<engine::Button>();
  // A button that is switched off leaves its graphic in its own colour; the disabled tint is for
  // an active button that is not interactable.
  if (!button || !button->isActiveAndEnabled()) return graphic.color;
  if (!button->interactable) return Tinted(graphic.color, button->disabledColor);
  if (button->IsHeld()) return Tinted(graphic.color, button->pressedColor);
  return Tinted(graphic.color, button->normalColor);
}

// The graphic that stands for a widget the game pad's focus is on: the first on its object.
bool ShowsFocus(const engine::Graphic& graphic) {
  const auto* widget = graphic.gameObject().GetComponent<engine::Selectable>();
  // Comparing with the object's first graphic keeps an object with several from getting a ring
  // around each.
  return widget && widget->hasFocus && widget->isActiveAndEnabled() &&
         graphic.gameObject().GetComponent<engine::Graphic>() == &graphic;
}

}  // namespace

UiVertex ColouredVertex(Vector2 position, Vector2 uv, const Color& color) {
  return UiVertex{position.x, position.y, uv.x, uv.y, Channel(color.r), Channel(color.g), Channel(color.b),
                  Channel(color.a)};
}

// Starts the list afresh, so anything to be drawn over the UI has to be added after this call.
bool UiBatcher::Collect(const engine::World& world, Vector2 windowSize, std::vector<UiVertex>& vertices) {
  vertices.clear();
  window = windowSize;
  windowCovered = false;
  const float scale = engine::CanvasScaling::Scale(windowSize);
  canvasScale = scale;
  for (const engine::Canvas* canvas : engine::Canvas::InDrawOrder(world)) {
    for (const engine::Graphic* graphic : canvas->VisibleGraphics()) {
      const Rect reference = graphic->ScreenRect();
      if (reference.width <= 0.0f || reference.height <= 0.0f) continue;
      const Rect rect{reference.x * scale, reference.y * scale, reference.width * scale, reference.height * scale};
      const Color color = ShownColor(*graphic);
      // Tested after the button's tint, so a tint with alpha 0 hides the graphic too, and its
      // focus ring with it.
      if (color.a <= 0.0f) continue;
      if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
        AddImage(*image, rect, color, vertices);
      } else if (const auto* radar = dynamic_cast<const minimap::MinimapRadar*>(graphic)) {
        AddRadar(*radar, rect, scale, resources.White(), vertices);
      } else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
        AddText(text->text, text->fontSize, text->alignment, rect, color, scale, vertices);
      }
      // Added right after its graphic, so graphics that come later in the order go over the ring.
      if (ShowsFocus(*graphic)) AddFocusRing(rect, vertices);
    }
  }
  return windowCovered;
}

void UiBatcher::AddImage(const engine::Image& image, const Rect& rect, const Color& color,
                         std::vector<UiVertex>& vertices) {
  const UvRect* sprite = image.sprite.empty() ? nullptr : resources.Sprite(image.sprite);
  const std::vector<std::string>& names = SpriteNames();
  // Reports a name only when it is not in the built-in list, and once per name, since insert
  // succeeds only the first time. A known name without an atlas place is drawn plain with no
  // message.
  if (!image.sprite.empty() && !sprite && std::find(names.begin(), names.end(), image.sprite) == names.end() &&
      reportedSprites.insert(image.sprite).second) {
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    engine::Log("Image on \"" + image.gameObject().Path() + "\": no built-in sprite named \"" + image.sprite +
                "\" (one of " + known + "); drawn as a plain rect");
  }
  Rect box = rect;
  // Sprites are square, so keeping the aspect means the largest centred square: a 200 by 100 rect
  // gives a side of 100, moved in by 50.
  if (sprite && image.preserveAspect) {
    const float side = std::min(rect.width, rect.height);
    box = Rect{rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side};
  }
  const float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  const UvRect& uv = sprite ? *sprite : resources.White();
  // Edges on whole pixels keep neighbouring rects from blending into each other.
  const Vector2 p0(std::round(box.x), std::round(box.y));
  // A partial fill cuts the quad from the right, and uv1 is cut by the same share so that the
  // sprite is cropped, not squeezed. A box 200 wide at 0.25 shows its left 50 pixels with the left
  // quarter of the sprite.
  const Vector2 p1(std::round(box.x + box.width * fill), std::round(box.y + box.height));
  const Vector2 uv1(uv.uv0.x + (uv.uv1.x - uv.uv0.x) * fill, uv.uv1.y);
  AddQuad(vertices, p0, p1, uv.uv0, uv1, color);
  // Sprites never count as covering, as their shapes can leave parts transparent. The test uses
  // the rounded, filled corners, so a bar that is only partly filled does not hide the world.
  if (!sprite && color.a >= 1.0f && p0.x <= 0.0f && p0.y <= 0.0f && p1.x >= window.x && p1.y >= window.y) {
    windowCovered = true;
  }
}

void UiBatcher::AddFocusRing(const Rect& rect, std::vector<UiVertex>& vertices) {
  constexpr Color ring{0.95f, 0.76f, 0.31f, 1.0f};
  // At least 2 pixels, so the ring stays visible in small windows: at scale 0.25 the 4 units would
  // round to 1.
  const float width = std::max(2.0f, std::round(4.0f * canvasScale));
  const float gap = std::round(3.0f * canvasScale);
  const Vector2 outer0(std::round(rect.x) - gap - width, std::round(rect.y) - gap - width);
  const Vector2 outer1(std::round(rect.x + rect.width) + gap + width, std::round(rect.y + rect.height) + gap + width);
  const Vector2 uv0 = resources.White().uv0;
  const Vector2 uv1 = resources.White().uv1;
  // Top and bottom strips take the full width and the side strips fit between them, so no corner
  // is drawn twice. At scale 1 the ring's outer edge lies 3 + 4 = 7 pixels outside the rect.
  AddQuad(vertices, outer0, {outer1.x, outer0.y + width}, uv0, uv1, ring);
  AddQuad(vertices, {outer0.x, outer1.y - width}, outer1, uv0, uv1, ring);
  AddQuad(vertices, {outer0.x, outer0.y + width}, {outer0.x + width, outer1.y - width}, uv0, uv1, ring);
  AddQuad(vertices, {outer1.x - width, outer0.y + width}, {outer1.x, outer1.y - width}, uv0, uv1, ring);
}

// Uses the window size and scale that Collect last stored, so Collect has to have run before.
void UiBatcher::AddNotice(const std::string& text, std::vector<UiVertex>& vertices) {
  constexpr float bandHeight = 96.0f;
  constexpr float margin = 24.0f;
  constexpr int noticeFontSize = 26;
  const float height = bandHeight * canvasScale;
  // The band sits on the window's bottom edge: at scale 0.5 in a window 540 high it is 48 high and
  // starts at 492.
  const float top = std::round(window.y - height);
  AddQuad(vertices, Vector2(0.0f, top), window, resources.White().uv0, resources.White().uv1,
          Color{0.08f, 0.02f, 0.02f, 0.9f});
  const float inset = margin * canvasScale;
  AddText(text, noticeFontSize, engine::TextAlignment::Center, Rect{inset, top, window.x - 2 * inset, height},
          Color{1.0f, 0.92f, 0.85f, 1.0f}, canvasScale, vertices);
}

void UiBatcher::AddText(const std::string& text, int fontSize, engine::TextAlignment alignment, const Rect& rect,
                        const Color& color, float scale, std::vector<UiVertex>& vertices) {
  if (text.empty() || fontSize <= 0) return;
  // Glyphs are requested at their final pixel size instead of being stretched: size 26 at scale
  // 1.5 asks for 39. The floor of 1 keeps tiny scales from asking for size 0.
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  GlyphCache* glyphs = resources.Glyphs(fontSize >= boldFromSize, pixels);
  if (!glyphs) return;
  for (const PlacedGlyph& placed : LayoutText(*glyphs, text, rect, alignment).glyphs) {
    const Glyph& glyph = *placed.glyph;
    // Glyphs without a picture are skipped only here; LayoutText has already moved the pen past
    // them, so their space remains.
    if (!glyph.inAtlas) continue;
    // Rounds the pen's x to a whole pixel; y needs no rounding because LayoutText already rounds
    // the baseline.
    const Vector2 p0(std::round(placed.pen.x) + static_cast<float>(glyph.left),
                     placed.pen.y + static_cast<float>(glyph.top));
    AddQuad(vertices, p0, p0 + Vector2(glyph.width, glyph.height), glyph.uv0, glyph.uv1, color);
  }
}

}  // namespace render
