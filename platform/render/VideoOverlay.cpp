/*
 * Draws a playing video as quads and steers its player from input, both by way of the same
 * 1280×720 reference frame. Collect works out the viewport and scale first, then adds background,
 * elements, controls and the closing question, each over the ones before. The drawing helpers
 * append to the list behind `out`, which is set only while Collect runs. Input goes the other way:
 * TakeEvent turns a window point into a reference point, and Tap tests it against the button rects
 * that the drawing also uses.
 */
#include "platform/render/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/VideoPlayer.h"
#include "platform/engine/ui/CanvasScaling.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiQuads.h"

namespace render {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using Phase = ads::VideoPlayer::Phase;

constexpr float referenceWidth = 1280.0f;
constexpr float referenceHeight = 720.0f;
// Compared with the size in reference units, so a text keeps its weight at any window size.
constexpr int boldFromSize = 40;
constexpr int alignLeft = -1, alignCenter = 0, alignRight = 1;

const Color black{0.0f, 0.0f, 0.0f, 1.0f};
const Color white{1.0f, 1.0f, 1.0f, 1.0f};
const Color gold{0.949f, 0.757f, 0.306f, 1.0f};
const Color shade{0.0f, 0.0f, 0.0f, 0.55f};
const Color muted{0.79f, 0.82f, 0.86f, 1.0f};

Color Faded(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

// The video keeps its 1280×720 frame whatever the window's shape: as large as fits, centred,
// with bars on the other two sides.
Rect Letterbox(Vector2 windowSize) {
  // One scale serves both axes, so the frame keeps its shape and the leftover space is split
  // evenly. At scale 1 in a window 1600 wide, the frame starts at x = 160.
  const float scale = engine::CanvasScaling::Scale(windowSize);
  const Vector2 size(referenceWidth * scale, referenceHeight * scale);
  return Rect{(windowSize.x - size.x) * 0.5f, (windowSize.y - size.y) * 0.5f, size.x, size.y};
}

// A window pixel in the video frame's pixels; points on the bars fall outside the frame.
Vector2 ToFrame(Vector2 windowSize, Vector2 windowPoint) {
  const Rect frame = Letterbox(windowSize);
  // The inverse of the letterbox: with a frame 640 wide starting at x = 160, window x 480 is 320
  // into the frame and becomes 640.
  return Vector2((windowPoint.x - frame.x), (windowPoint.y - frame.y)) * (referenceWidth / frame.width);
}

// The right and bottom edges are outside, so rects that share an edge never both contain a point.
bool Inside(const Rect& rect, Vector2 point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

Rect Centred(Vector2 centre, Vector2 size) {
  return Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace

// Spans x 1188 to 1268, which leaves 12 pixels to the frame's right edge, as at the top.
Rect VideoOverlay::CloseButton() { return Rect{referenceWidth - 92.0f, 12.0f, 80.0f, 80.0f}; }
Rect VideoOverlay::ConfirmCloseButton() { return Rect{380.0f, 400.0f, 250.0f, 72.0f}; }
Rect VideoOverlay::ResumeButton() { return Rect{650.0f, 400.0f, 250.0f, 72.0f}; }

void VideoOverlay::Tap(ads::VideoPlayer& player, Vector2 point) {
  switch (player.phase()) {
    case Phase::Playing:
    case Phase::Ended:
      if (Inside(CloseButton(), point)) player.PressClose();
      break;
    case Phase::ConfirmingClose:
      // The two buttons lie 20 pixels apart (630 to 650), so one tap can meet at most one of them.
      if (Inside(ConfirmCloseButton(), point)) player.ConfirmClose();
      if (Inside(ResumeButton(), point)) player.ResumeVideo();
      break;
    case Phase::Idle: break;
  }
}

// Every phase but the question leads to PressClose, Idle included; TakeEvent turns Idle away
// before it gets here.
void VideoOverlay::Back(ads::VideoPlayer& player) {
  if (player.phase() == Phase::ConfirmingClose) {
    player.ResumeVideo();
  } else {
    player.PressClose();
  }
}

bool VideoOverlay::TakeEvent(const SDL_Event& event, Vector2 windowSize, ads::VideoPlayer& player) {
  if (player.phase() == Phase::Idle) return false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as fingers too; they are taken there.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Tap(player, ToFrame(windowSize, Vector2(event.button.x, event.button.y)));
      }
      // Taken even when not acted on, so that a right click or the mouse copy of a touch does not
      // reach the game behind. Acting on that copy would count one touch twice.
      return true;
    case SDL_FINGERDOWN:
      // The mirror case: a finger event that SDL made from the mouse was already handled as a
      // mouse press.
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        // SDL gives finger positions as 0..1 of the window, so they are scaled to pixels first:
        // 0.5 in a window 1280 wide is 640.
        const Vector2 point(event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y);
        Tap(player, ToFrame(windowSize, point));
      }
      return true;
    case SDL_KEYDOWN:
      // A held key sends repeats, and Back acts by the current phase, so without this check
      // holding the key would keep triggering it. Other keys are swallowed without effect.
      if (event.key.repeat == 0 &&
          (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
        Back(player);
      }
      return true;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION: return true;
    default: return false;
  }
}

bool VideoOverlay::Collect(const ads::VideoPlayer& player, Vector2 windowSize, std::vector<UiVertex>& vertices) {
  // Controls dereferences the video without a check of its own and relies on this one.
  if (player.phase() == Phase::Idle || !player.video()) return false;
  // These three must be set before any helper runs: they decide where the quads go and how
  // reference pixels become window pixels.
  out = &vertices;
  viewport = Letterbox(windowSize);
  pixelsPerUnit = viewport.width / referenceWidth;

  // The bars beside the frame keep the renderer's black clear colour: nothing else is drawn.
  const ads::VideoCreative& video = *player.video();
  const Vector2 p0 = ToWindow(Vector2(0.0f)), p1 = ToWindow(Vector2(referenceWidth, referenceHeight));
  // Added directly because Box takes a single colour and the background shades from top to bottom.
  AddQuad(vertices, p0, p1, resources.White().uv0, resources.White().uv1, video.backgroundTop, video.backgroundBottom);
  for (const ads::VideoElement& element : video.elements) Element(element, player.elapsed());
  Controls(player);
  if (player.phase() == Phase::ConfirmingClose) CloseQuestion();
  // The list belongs to the caller, so no pointer to it is kept past the call.
  out = nullptr;
  return true;
}

Vector2 VideoOverlay::ToWindow(Vector2 reference) const {
  // Each edge is rounded by itself, so boxes that share an edge in the reference frame meet on the
  // same window pixel. At 0.75 pixels per unit with no bars, an edge at 30 lands on 22.5 and
  // becomes 23 for both.
  return Vector2(std::round(viewport.x + reference.x * pixelsPerUnit), std::round(viewport.y + reference.y * pixelsPerUnit));
}

void VideoOverlay::Box(const Rect& rect, const Color& color) {
  // An element with no fill yet, or a progress bar at zero, adds no quad.
  if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  AddQuad(*out, ToWindow(Vector2(rect.x, rect.y)), ToWindow(Vector2(rect.x + rect.width, rect.y + rect.height)),
          resources.White().uv0, resources.White().uv1, color);
}

void VideoOverlay::Sprite(std::string_view name, const Rect& rect, const Color& color) {
  // The longer side in window pixels picks the baked size: a rect of 60 units at 2 pixels per unit
  // asks for 120 and gets the 192 one.
  const UvRect* sprite = resources.Sprite(name, static_cast<int>(std::ceil(std::max(rect.width, rect.height) * pixelsPerUnit)));
  if (!sprite) {
    Box(rect, color);
    return;
  }
  if (color.a <= 0.0f) return;
  AddQuad(*out, ToWindow(Vector2(rect.x, rect.y)), ToWindow(Vector2(rect.x + rect.width, rect.y + rect.height)),
          sprite->uv0, sprite->uv1, color);
}

void VideoOverlay::Label(std::string_view text, int fontSize, Vector2 at, int align, const Color& color, float scale) {
  if (text.empty() || color.a <= 0.0f || scale <= 0.0f) return;
  // `scale` is left out of the glyph size on purpose: a text that grows over time would otherwise
  // bake new glyphs for every size it passes through. The minimum of 1 keeps a tiny window from
  // asking for size 0.
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
  GlyphCache* glyphs = resources.Glyphs(fontSize >= boldFromSize, pixels);
  if (!glyphs) return;
  // A box far wider than any line, with the text's anchor on the side `align` names; a grown
  // text is the same glyphs, drawn bigger about the anchor.
  const Vector2 anchor(viewport.x + at.x * pixelsPerUnit, viewport.y + at.y * pixelsPerUnit);
  const float wide = 8.0f * referenceWidth * pixelsPerUnit;
  const float high = 2.0f * static_cast<float>(pixels);
  // The box starts at the anchor, ends at it or straddles it. At one pixel per unit it is 10240
  // wide, so a text centred on 640 gets a box from -4480 to 5760.
  const float left = align == alignLeft ? anchor.x : align == alignRight ? anchor.x - wide : anchor.x - wide * 0.5f;
  const engine::TextAlignment alignment = align == alignLeft    ? engine::TextAlignment::Left
                                          : align == alignRight ? engine::TextAlignment::Right
                                                                : engine::TextAlignment::Center;
  const TextBlock block = LayoutText(*glyphs, text, Rect{left, anchor.y - high * 0.5f, wide, high}, alignment);
  for (const PlacedGlyph& placed : block.glyphs) {
    const Glyph& glyph = *placed.glyph;
    // The layout has already placed the whole line, so skipping a glyph does not move the others.
    if (!glyph.inAtlas) continue;
    // The pen's x is rounded to a whole pixel, so that at scale 1 with a whole anchor the glyph's
    // texels line up with the window's columns.
    const Vector2 corner(std::round(placed.pen.x) + static_cast<float>(glyph.left),
                         placed.pen.y + static_cast<float>(glyph.top));
    // Scaling works on the distance from the anchor. With the anchor at 100 and scale 2, a glyph
    // from 110 to 118 is drawn from 120 to 136; at scale 1 nothing moves.
    const Vector2 q0 = anchor + (corner - anchor) * scale;
    const Vector2 q1 = anchor + (corner + Vector2(glyph.width, glyph.height) - anchor) * scale;
    AddQuad(*out, q0, q1, glyph.uv0, glyph.uv1, color);
  }
}

void VideoOverlay::Element(const ads::VideoElement& element, double seconds) {
  const std::optional<ads::ElementPose> pose = ads::PoseAt(element, seconds);
  // Without a pose for this moment, or when faded or shrunk to nothing, the element is skipped
  // before any sprite or glyph is asked for.
  if (!pose || pose->alpha <= 0.0f || pose->scale <= 0.0f) return;
  const Color color = Faded(element.color, pose->alpha);
  if (element.kind == ads::VideoElement::Kind::Text) {
    const int align = element.align == ads::VideoElement::Align::Left    ? alignLeft
                      : element.align == ads::VideoElement::Align::Right ? alignRight
                                                                         : alignCenter;
    Label(element.text, element.fontSize, pose->position, align, color, pose->scale);
    return;
  }
  // Centred at full width before the fill is applied, so the left edge stays put as a box fills:
  // 200 wide at a fill of 0.25 draws the leftmost 50.
  const Rect rect = Centred(pose->position, element.size * pose->scale);
  if (element.kind == ads::VideoElement::Kind::Sprite) {
    Sprite(element.sprite, rect, color);
  } else {
    // A box fills from its left edge.
    Box(Rect{rect.x, rect.y, rect.width * pose->fill, rect.height}, color);
  }
}

void VideoOverlay::Controls(const ads::VideoPlayer& player) {
  // The "Ad" badge and what the reward waits for.
  const bool earned = player.phase() == Phase::Ended;
  const std::string status =
      earned ? "Reward granted" : "Reward in " + std::to_string(player.SecondsToReward()) + " s";
  Box(Rect{16.0f, 20.0f, 56.0f, 34.0f}, gold);
  Label("Ad", 22, Vector2(44.0f, 37.0f), alignCenter, black);
  // The widths are fixed per text, not measured, so a longer status text needs a wider box here.
  Box(Rect{80.0f, 20.0f, earned ? 210.0f : 170.0f, 34.0f}, shade);
  Label(status, 22, Vector2(92.0f, 37.0f), alignLeft, earned ? gold : white);

  // The close button.
  const Rect button = CloseButton();
  // The circle is 60 across inside an 80 pixel tap area, so taps up to 10 pixels beyond its sides
  // still count.
  const Vector2 middle(button.x + button.width * 0.5f, button.y + button.height * 0.5f);
  Sprite("circle", Centred(middle, Vector2(60.0f)), shade);
  Sprite("icon_close", Centred(middle, Vector2(26.0f)), white);

  // How far the video has played.
  const double length = player.video()->lengthSeconds;
  // Clamped so that time past the end cannot push the bar out of the frame; 7.5 s of 30 s gives
  // 0.25, a bar 320 wide.
  const float played = static_cast<float>(std::clamp(player.elapsed() / length, 0.0, 1.0));
  Box(Rect{0.0f, referenceHeight - 6.0f, referenceWidth, 6.0f}, Color{1.0f, 1.0f, 1.0f, 0.25f});
  Box(Rect{0.0f, referenceHeight - 6.0f, referenceWidth * played, 6.0f}, gold);
}

void VideoOverlay::CloseQuestion() {
  // Dims the video and the controls drawn before it, including the close button, which Tap ignores
  // while the question is up.
  Box(Rect{0.0f, 0.0f, referenceWidth, referenceHeight}, Color{0.0f, 0.0f, 0.0f, 0.6f});
  // Centred in the frame, x 350 to 930 and y 220 to 500, so both buttons fit inside with 30 pixels
  // left at either side. Moving the button rects means moving this panel too.
  Box(Rect{350.0f, 220.0f, 580.0f, 280.0f}, Color{0.11f, 0.137f, 0.173f, 1.0f});
  Label("Close video?", 40, Vector2(640.0f, 285.0f), alignCenter, white);
  Label("You will lose your reward.", 26, Vector2(640.0f, 345.0f), alignCenter, muted);
  const Rect close = ConfirmCloseButton(), resume = ResumeButton();
  Box(close, Color{0.29f, 0.322f, 0.361f, 1.0f});
  // Each caption's position is derived from the rect that Tap tests, so it follows when the button
  // is moved.
  Label("CLOSE VIDEO", 26, Vector2(close.x + close.width * 0.5f, close.y + close.height * 0.5f), alignCenter, white);
  Box(resume, Color{0.235f, 0.553f, 0.31f, 1.0f});
  Label("RESUME VIDEO", 26, Vector2(resume.x + resume.width * 0.5f, resume.y + resume.height * 0.5f), alignCenter,
        white);
}

}  // namespace render
