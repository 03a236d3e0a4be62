/*
 * Follows the on-screen stick through one touch: hidden at first, shown under the finger, dragged,
 * held at its radius and hidden again on lifting. Finger events go straight to the router, and a
 * frame runs after them before the images' rectangles are read.
 */
#include "platform/touch/StickView.h"

#include "platform/engine/ui/Image.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Rect;
using engine::Vector2;

namespace {

// The base and knob start inactive and the hint active, the state the view must swap. Their images
// take no raycasts, so a finger that lands there is left to the stick rather than to a widget.
constexpr const char* stickScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "StickView", "stickBase": "base", "stickKnob": "knob", "zoneHint": "hint"}]},
    {"id": "hint", "name": "Hint", "components": [{"type": "Image", "raycastTarget": false}]},
    {"id": "base", "name": "Base", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [220, 220]},
      {"type": "Image", "sprite": "ring", "raycastTarget": false}]},
    {"id": "knob", "name": "Knob", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image", "sprite": "circle", "raycastTarget": false}]}]}]})";

class StickViewTest : public ui_test::UiTest {
 protected:
  void SetUp() override { Load(stickScene); }
  touch::TouchRouter& fingers() { return engine->Service<touch::OnScreenControls>().fingers(); }
  Rect Shown(const std::string& path) { return Get<engine::Image>(path).ScreenRect(); }
};

}  // namespace

TEST_F(StickViewTest, TheStickShowsWhereTheFingerHoldsItAndGoesWhenItLifts) {
  const Vector2 window{1280, 720};
  Step();
  EXPECT_FALSE(Object("Hud/Base").activeInHierarchy());
  EXPECT_TRUE(Object("Hud/Hint").activeInHierarchy());
  fingers().FingerDown(1, {300, 400}, window);
  Step();
  ASSERT_TRUE(Object("Hud/Base").activeInHierarchy());
  EXPECT_FALSE(Object("Hud/Hint").activeInHierarchy()) << "the stick itself shows where it is";
  // Centre 300, 400 less half of each size: 110 for the base gives 190, 290, and 50 for the knob
  // gives 250, 350.
  EXPECT_EQ(Shown("Hud/Base"), (Rect{190, 290, 220, 220})) << "centred where the finger landed";
  EXPECT_EQ(Shown("Hud/Knob"), (Rect{250, 350, 100, 100}));

  fingers().FingerMove(1, {355, 400}, window);
  Step();
  EXPECT_EQ(Shown("Hud/Knob"), (Rect{305, 350, 100, 100})) << "pulled half way";
  // The finger goes 300 pixels up, but the knob's centre stops 110 above the base's, at y 290.
  fingers().FingerMove(1, {300, 100}, window);
  Step();
  EXPECT_EQ(Shown("Hud/Knob"), (Rect{250, 400 - 110 - 50, 100, 100})) << "no further than the stick's radius";
  EXPECT_EQ(Shown("Hud/Base"), (Rect{190, 290, 220, 220})) << "the base stays";

  fingers().FingerUp(1, {300, 100}, window);
  Step();
  EXPECT_FALSE(Object("Hud/Base").activeInHierarchy());
  EXPECT_FALSE(Object("Hud/Knob").activeInHierarchy());
  EXPECT_TRUE(Object("Hud/Hint").activeInHierarchy());
}
