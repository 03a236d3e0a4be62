/*
 * Checks that a slider keeps its value within its range and that fill, handle, text and listeners
 * follow it. Values come from the scene file, from setters or from a dragging finger, and a change
 * is reported to the three bindings in file order. One reported change therefore shows up as three
 * calls, such as "Level 25", "Hit", "Take 5".
 */
#include "platform/engine/ui/Slider.h"

#include "tests/engine/ui/UiTestSupport.h"

using engine::Slider;
using Calls = std::vector<std::string>;

namespace {

// A 0..100 bar at (440, 340, 400 × 40) whose value in the file lies above its range. Its value
// changes go to a method that takes a number (with a stand-in argument), one that takes
// nothing and one that takes a fixed integer.
constexpr const char* barScene = R"({"objects": [
  {"id": "rec", "name": "Recorder", "components": [{"type": "UiRecorder"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Health", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 150, "fillRect": "fill",
       "handleRect": "knob", "valueText": "number", "valueDecimals": 1,
       "onValueChanged": [{"target": "rec", "method": "Level", "argument": 0},
                          {"target": "rec", "method": "Hit"},
                          {"target": "rec", "method": "Take", "argument": 5}]}],
     "children": [
      {"id": "fill", "name": "Fill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}]},
      {"id": "knob", "name": "Handle", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [20, 10]},
        {"type": "Image"}]},
      {"id": "number", "name": "Number", "components": [{"type": "Text"}]}]}]}]})";

class SliderTest : public ui_test::UiTest {
 protected:
  void SetUp() override { Load(barScene); }
  Slider& bar() { return Get<Slider>("Hud/Health"); }
  // The fill shows the value as its right anchor, a fraction of the bar from 0 to 1.
  float fill() { return Get<engine::RectTransform>("Hud/Health/Fill").anchorMax.x; }
};

}  // namespace

TEST(SliderValue, IsAlwaysWithinTheRange) {
  struct Case {
    float min, max;
    bool whole;
    float requested, expected;
  };
  // Whole numbers round to the nearest, 41.6 to 42 and 0.4 to 0. A range given backwards (10, 0)
  // works as 0..10, and an empty one (3, 3) leaves 3 as the single value.
  const std::vector<Case> cases = {
      {0, 100, false, 42.5f, 42.5f}, {0, 100, false, 150, 100}, {0, 100, false, -5, 0},
      {0, 100, true, 41.6f, 42},     {0, 1, true, 0.4f, 0},     {10, 0, false, 5, 5},
      {10, 0, false, 20, 10},        {10, 0, false, -1, 0},     {3, 3, false, 7, 3},
  };
  for (const Case& c : cases) {
    Slider slider;
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    // Set last, because changing the range clamps the value at once and could alter it beforehand.
    slider.SetValue(c.requested);
    EXPECT_EQ(slider.value(), c.expected) << c.min << ".." << c.max << (c.whole ? " whole" : "") << ", set "
                                          << c.requested;
  }
}

TEST_F(SliderTest, AValueFromTheFileOutsideTheRangeReadsClampedAndTheFillHandleAndTextFollow) {
  EXPECT_EQ(bar().value(), 100.0f);
  EXPECT_EQ(fill(), 1.0f);
  // One decimal, as valueDecimals asks, even for a whole value.
  EXPECT_EQ(Get<engine::Text>("Hud/Health/Number").text, "100.0");
  bar().SetValue(25);
  EXPECT_EQ(fill(), 0.25f);
  const engine::RectTransform& knob = Get<engine::RectTransform>("Hud/Health/Handle");
  EXPECT_EQ(knob.anchorMin.x, 0.25f);
  EXPECT_EQ(knob.anchorMax.x, 0.25f);
  EXPECT_EQ(knob.anchorMax.y, 1.0f) << "the vertical anchors stay";
  // The anchor sits at 440 + 0.25 × 400 = 540, less half the handle's width gives 530. The height
  // is the bar's 40 plus 10, centred on y 360, so the top is at 335.
  EXPECT_EQ(Get<engine::RectTransform>("Hud/Health/Handle").ScreenRect(), (engine::Rect{530, 335, 20, 50}));
  EXPECT_EQ(Get<engine::Text>("Hud/Health/Number").text, "25.0");
  // Clamping the file's 150 to 100 was not reported; the list holds just the change to 25.
  EXPECT_EQ(calls(), (Calls{"Level 25", "Hit", "Take 5"})) << "number methods get the value, others their own";
}

TEST_F(SliderTest, ARangeChangeClampsTheValueAtOnceAndReportsIt) {
  bar().SetValue(80);
  calls().clear();
  // 80 lies above the new maximum, so it drops to 50, which is now the full bar.
  bar().SetMaxValue(50);
  EXPECT_EQ(bar().value(), 50.0f);
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_EQ(calls(), (Calls{"Level 50", "Hit", "Take 5"}));

  calls().clear();
  bar().SetMaxValue(100);
  EXPECT_EQ(bar().value(), 50.0f) << "widening the range again does not bring back the old value";
  EXPECT_EQ(fill(), 0.5f);
  EXPECT_TRUE(calls().empty());

  // The minimum passes the value and pushes it up from 50 to 60, the empty end of 60..100.
  bar().SetMinValue(60);
  EXPECT_EQ(bar().value(), 60.0f);
  EXPECT_EQ(fill(), 0.0f);
}

TEST_F(SliderTest, OnlyARealChangeIsReported) {
  bar().SetValue(100);
  EXPECT_TRUE(calls().empty()) << "the file's value already read as 100";
  // Moves value and fill but leaves the listeners out.
  bar().SetValueWithoutNotify(10);
  EXPECT_EQ(bar().value(), 10.0f);
  EXPECT_EQ(fill(), 0.1f);
  EXPECT_TRUE(calls().empty());
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointerAcrossTheBar) {
  events().PointerDown(3, {540, 360});
  Step();
  // The pointer is 100 pixels into a bar of 400, a quarter of 0..100.
  EXPECT_EQ(bar().value(), 25.0f);
  // Once held, the bar follows the finger anywhere, clamped to its ends.
  events().PointerMove(3, {1000, 10});
  Step();
  EXPECT_EQ(bar().value(), 100.0f);
  // Move and release arrive in the same frame at the same point; together they report one change
  // to 0.
  events().PointerMove(3, {0, 700});
  events().PointerUp(3, {0, 700});
  Step();
  EXPECT_EQ(bar().value(), 0.0f);
  EXPECT_EQ(calls(), (Calls{"Level 25", "Hit", "Take 5", "Level 100", "Hit", "Take 5", "Level 0", "Hit", "Take 5"}));

  calls().clear();
  bar().interactable = false;
  // These points would give 75 and 90 on an interactable bar, so an unchanged 0 shows that the
  // press was ignored.
  events().PointerDown(3, {740, 360});
  events().PointerMove(3, {800, 360});
  Step();
  EXPECT_EQ(bar().value(), 0.0f);
  EXPECT_TRUE(calls().empty());
}
