/*
 * Checks the vertex list that the batcher builds from a scene's canvases: draw order, positions,
 * colours and texture coordinates. A test loads the JSON scene, changes widgets or the window
 * size, collects, and reads quads back by their place in the list. Collecting replaces the earlier
 * list, so the helpers describe the latest call and need one before them. Without the regular font
 * file the tests are skipped.
 */
#ifdef FPS_HAS_FRONTEND
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/render/UiBatcher.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Rect;
using engine::Vector2;

namespace {

// Plate (100, 100, 200 × 100), Half (fill 0.25), Star (a sprite, aspect kept in 300 × 100),
// a button with a label, a hidden panel, and an overlay canvas that comes first in the file
// but sorts on top.
constexpr const char* scene = R"({"objects": [
  {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Top", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10]},
      {"type": "Image", "color": [0, 0, 1]}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Plate", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
      {"type": "Image", "color": [1, 0, 0]}]},
    {"name": "Half", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 300], "sizeDelta": [200, 100]},
      {"type": "Image", "fillAmount": 0.25}]},
    {"name": "Star", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [400, 100], "sizeDelta": [300, 100]},
      {"type": "Image", "sprite": "star_filled", "preserveAspect": true}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [800, 500], "sizeDelta": [200, 100]},
      {"type": "Image", "color": [0.5, 1, 0.5]}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "FIRE", "fontSize": 30}]}]},
    {"name": "Panel", "active": false, "components": [{"type": "Image"}]}]}]})";

// Vertices per quad, drawn as two triangles. The helpers below rely on the first being the
// top-left corner and the third the bottom-right one.
constexpr size_t quad = 6;

class UiBatcherTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(render::regularFontFile))
      GTEST_SKIP() << render::regularFontFile << " is not installed";
    Load(scene);
  }
  // Returns the member list itself, so a later call changes what an earlier result refers to.
  const std::vector<render::UiVertex>& Collect(Vector2 window = {1280, 720}) {
    batcher.Collect(engine.world(), window, vertices);
    return vertices;
  }
  // The quad at a position in the list, as a rect.
  Rect QuadAt(size_t index) const {
    const render::UiVertex& topLeft = vertices[index * quad];
    const render::UiVertex& bottomRight = vertices[index * quad + 2];
    return Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }
  // Reads the first corner alone, which stands for the quad as long as its corners share one
  // colour.
  std::array<int, 4> ColorAt(size_t index) const {
    const render::UiVertex& v = vertices[index * quad];
    return {v.r, v.g, v.b, v.a};
  }

  // Declared before the batcher, which is built from it: members are constructed in this order.
  render::UiResources resources{render::regularFontFile, render::boldFontFile};
  render::UiBatcher batcher{resources};
  std::vector<render::UiVertex> vertices;
};

// The order graphics come in: Plate, Half, Star, Fire, the label's four glyphs, then Top.
enum Quads : size_t { plate, half, star, fire, label, top = label + 4 };

}  // namespace

TEST_F(UiBatcherTest, DrawsEachCanvasBackToFrontWithItsImagesInPlace) {
  Collect();
  // Nine quads of six vertices make 54; the inactive panel would add a tenth.
  ASSERT_EQ(vertices.size(), (top + 1) * quad) << "the hidden panel is left out";
  EXPECT_EQ(QuadAt(plate), (Rect{100, 100, 200, 100}));
  EXPECT_EQ(ColorAt(plate), (std::array<int, 4>{255, 0, 0, 255}));
  // A fill of 0.25 keeps 50 of the 200 pixels of width.
  EXPECT_EQ(QuadAt(half), (Rect{100, 300, 50, 100})) << "a quarter filled from the left";
  // Kept square, the star takes the rect's height of 100 and is centred in its width: 400 + (300 -
  // 100) / 2 = 500.
  EXPECT_EQ(QuadAt(star), (Rect{500, 100, 100, 100})) << "a square sprite kept square, centred";
  EXPECT_EQ(QuadAt(top), (Rect{0, 0, 10, 10})) << "the overlay canvas sorts above the HUD";
  const render::UiVertex& starCorner = vertices[star * quad];
  const render::UvRect& white = resources.White();
  EXPECT_NE(Vector2(starCorner.u, starCorner.v), white.uv0) << "the sprite comes from its own place in the atlas";
  // A plain image samples the white spot of the atlas, so plain and sprite quads can use the same
  // texture.
  EXPECT_EQ(Vector2(vertices[plate * quad].u, vertices[plate * quad].v), white.uv0);
}

TEST_F(UiBatcherTest, ScalesTheCanvasToFillTheWindow) {
  // This window has the same shape as 1280 × 720 and is twice its size, so positions and sizes
  // simply double.
  Collect({2560, 1440});
  EXPECT_EQ(QuadAt(plate), (Rect{200, 200, 400, 200}));
  // A tall phone held sideways: 1.5 window pixels a reference pixel, and the plate anchored to
  // the top-left corner stays in the window's corner.
  engine::Screen::SetSize({2400, 1080});
  // Height gives 1080 / 720 = 1.5 and width 2400 / 1280 = 1.875. The smaller one is in force, as
  // the plate's offset of 100 becomes 150.
  Collect({2400, 1080});
  EXPECT_EQ(QuadAt(plate), (Rect{150, 150, 300, 150}));
}

TEST_F(UiBatcherTest, SaysWhenAnOpaqueBackdropHidesEverythingBehindTheUi) {
  // Collect's result tells whether the scene behind still needs drawing. The images shown so far
  // cover parts of the window, so it does.
  EXPECT_FALSE(batcher.Collect(engine.world(), {1280, 720}, vertices));
  engine::GameObject& backdrop = Object("Hud/Panel");
  backdrop.SetActive(true);  // no RectTransform: it covers the whole canvas
  EXPECT_TRUE(batcher.Collect(engine.world(), {1280, 720}, vertices));
  engine::Screen::SetSize({2400, 1080});
  EXPECT_TRUE(batcher.Collect(engine.world(), {2400, 1080}, vertices)) << "the canvas fills every window";
  // Back to the first size, so that the alpha of 0.9 is what changes the answer in the last check.
  engine::Screen::SetSize({1280, 720});
  backdrop.GetComponent<engine::Image>()->color.a = 0.9f;
  EXPECT_FALSE(batcher.Collect(engine.world(), {1280, 720}, vertices)) << "seen through";
}

TEST_F(UiBatcherTest, LabelsAreSetInsideTheirWidget) {
  Collect();
  // The Fire rect from the scene. At 1280 × 720 a reference pixel is one window pixel, so the
  // numbers can be compared directly.
  const Rect button{800, 500, 200, 100};
  for (size_t glyph = label; glyph < top; ++glyph) {
    const Rect r = QuadAt(glyph);
    EXPECT_GE(r.x, button.x);
    EXPECT_LE(r.x + r.width, button.x + button.width);
    EXPECT_GE(r.y, button.y);
    EXPECT_LE(r.y + r.height, button.y + button.height);
    // A glyph collapsed to nothing would also lie inside the button, so its area is checked too.
    EXPECT_GT(r.width * r.height, 30.0f);
  }
  EXPECT_LT(QuadAt(label).x, QuadAt(label + 1).x) << "left to right";
}

TEST_F(UiBatcherTest, AButtonsOwnGraphicShowsWhetherItIsHeldOrOff) {
  engine::Button& button = Get<engine::Button>("Hud/Fire");
  // The image's colour under an untinted button: 0.5 * 255 = 127.5 rounds to 128.
  const std::array<int, 4> normal{128, 255, 128, 255};
  Collect();
  EXPECT_EQ(ColorAt(fire), normal);

  // The point is the middle of Fire. The press shows in the button after a step, so Step comes
  // before IsHeld is asked.
  events().PointerDown(0, {900, 550});
  Step();
  ASSERT_TRUE(button.IsHeld());
  Collect();
  EXPECT_LT(ColorAt(fire)[1], 200) << "darker while held";
  EXPECT_EQ(ColorAt(fire)[3], 255);
  EXPECT_EQ(ColorAt(label), (std::array<int, 4>{255, 255, 255, 255})) << "the label keeps its colour";
  // Released before the button is switched off, so the next colours come from the disabled state
  // and not from the press.
  events().PointerUp(0, {900, 550});
  Step();

  button.interactable = false;
  Collect();
  EXPECT_LT(ColorAt(fire)[1], 200);
  EXPECT_LT(ColorAt(fire)[3], 255) << "dimmed when it cannot be tapped";

  // A scene's own tints: a switch shows the setting in force, its non-interactable button, as chosen.
  button.disabledColor = engine::Color{1.0f, 0.5f, 0.0f, 1.0f};
  button.normalColor = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
  Collect();
  EXPECT_EQ(ColorAt(fire), (std::array<int, 4>{128, 128, 0, 255}));
  button.interactable = true;
  Collect();
  EXPECT_EQ(ColorAt(fire), (std::array<int, 4>{64, 128, 64, 255}));
}

TEST_F(UiBatcherTest, AnUnknownSpriteIsAPlainRectReportedOnce) {
  Get<engine::Image>("Hud/Star").sprite = "medal_gold";
  // Set up before the first Collect, as that is the call that logs. The second one shows that
  // drawing the same unknown name again adds no line.
  engine::LogCapture capture;
  Collect();
  Collect();
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("Image on \"Hud/Star\": no built-in sprite named \"medal_gold\" (one of star_filled"));
  EXPECT_EQ(QuadAt(star), (Rect{400, 100, 300, 100})) << "the whole rect, as there is no picture to keep square";
}
#endif
