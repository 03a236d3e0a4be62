/*
 * Checks how focus moves through menus by direction, submit and cancel, without a pointer. The
 * navigator works on the focus group that is on top: the first input only shows the focus on its
 * starting widget, and later ones move it or tap buttons. Each button records its own number on
 * the Recorder, so the calls tell which one was tapped. SetUp() loads the scene, locks one button
 * and runs a frame before the test body starts.
 */
#include "platform/engine/ui/FocusNavigator.h"

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Vector2;
using Calls = std::vector<std::string>;

namespace {

// A menu (a focus group starting on Middle, Back its cancel button): Left, Middle and Right
// in a row, Below under Middle, Locked (not interactable) under Right, Hidden (inactive), a
// 0..10 Volume slider and Back in the bottom corner. A dialogue over it (a focus group of its
// own, hidden at first) has a full-screen shade and one button. The HUD's Fire button belongs
// to no group.
std::string ButtonEntry(const std::string& name, Vector2 at, int take, const std::string& extra = "") {
  // Builds the JSON of one 160 × 80 button centred at the given point, whose click records "Take
  // <take>". The extra text is pasted right behind the name, so it has to begin with a comma, as
  // in `, "id": "back"`.
  return R"({"name": ")" + name + R"(")" + extra + R"(, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
         std::to_string(at.x) + ", " + std::to_string(at.y) + R"(], "sizeDelta": [160, 80]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "rec", "method": "Take", "argument": )" +
         std::to_string(take) + "}]}]}";
}

std::string Scene() {
  // Dialogue comes after Menu among the canvas's children and so lies over it once active. Its
  // Shade takes up the whole screen and covers the menu's buttons.
  return R"({"objects": [
  {"id": "rec", "name": "Recorder", "components": [{"type": "UiRecorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    )" + ButtonEntry("Fire", {1200, 100}, 99) + R"(,
    {"id": "menu", "name": "Menu", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "FocusGroup", "firstSelected": "middle", "cancelButton": "back"}], "children": [
      )" + ButtonEntry("Left", {440, 300}, 1) + ", " + ButtonEntry("Middle", {640, 300}, 2, R"(, "id": "middle")") + ", " +
         ButtonEntry("Right", {840, 300}, 3) + ", " + ButtonEntry("Below", {640, 450}, 4) + ", " +
         ButtonEntry("Locked", {840, 450}, 5) + ", " + ButtonEntry("Hidden", {440, 450}, 6, R"(, "active": false)") + ", " +
         ButtonEntry("Back", {100, 650}, 7, R"(, "id": "back")") + R"(,
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 600], "sizeDelta": [300, 40]},
        {"type": "Image"},
        {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 3,
         "onValueChanged": [{"target": "rec", "method": "Level", "argument": 0}]}]}
    ]},
    {"name": "Dialogue", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "FocusGroup", "cancelButton": "ok"}], "children": [
      {"name": "Shade", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
      )" + ButtonEntry("Ok", {640, 360}, 8, R"(, "id": "ok")") + R"(
    ]}
  ]}]})";
}

class FocusNavigatorTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    Load(Scene());
    Get<engine::Button>("Canvas/Menu/Locked").interactable = false;
    Step();
  }
  engine::FocusNavigator& menus() { return engine->Service<engine::FocusNavigator>(); }
  // Gives a name even without focus, so that a test can compare one string and needs no null
  // check.
  std::string Focused() { return menus().focused() ? menus().focused()->gameObject().name : "nothing"; }
};

// Y grows downwards on the canvas, so up is negative.
const Vector2 left{-1, 0}, right{1, 0}, up{0, -1}, down{0, 1};

}  // namespace

TEST_F(FocusNavigatorTest, TheFirstMoveShowsTheMenusStartThenTheFocusGoesToTheNearestWidgetThatWay) {
  EXPECT_TRUE(menus().Engaged());
  // Within this test the name hides the fixture's Step(), so no frame runs between the moves.
  struct Step {
    Vector2 direction;
    const char* focused;
  };
  // Hidden and Locked are never reached; nothing further that way keeps the focus.
  for (const Step& step : {Step{right, "Middle"}, Step{right, "Right"}, Step{right, "Right"}, Step{down, "Below"},
                           Step{left, "Left"}, Step{down, "Below"}, Step{up, "Middle"}, Step{up, "Middle"},
                           Step{down, "Below"}, Step{down, "Volume"}, Step{down, "Back"}, Step{left, "Back"}}) {
    menus().Move(step.direction);
    EXPECT_EQ(Focused(), step.focused) << "after a move (" << step.direction.x << ", " << step.direction.y << ")";
  }
  EXPECT_TRUE(Get<engine::Button>("Canvas/Menu/Back").hasFocus);
  EXPECT_FALSE(Get<engine::Button>("Canvas/Menu/Middle").hasFocus);
  EXPECT_TRUE(calls().empty()) << "moving taps nothing";
}

TEST_F(FocusNavigatorTest, SubmitTapsTheFocusedButtonOnceAndCancelTapsTheMenusCancelButton) {
  menus().Submit();
  EXPECT_EQ(Focused(), "Middle");
  EXPECT_TRUE(calls().empty()) << "the first press only shows the focus";
  // Taps Middle (2); after the move Left is tapped (1). Cancel then taps Back (7) although the
  // focus is not on it.
  menus().Submit();
  menus().Move(left);
  menus().Submit();
  menus().Cancel();
  EXPECT_EQ(calls(), (Calls{"Take 2", "Take 1", "Take 7"}));
}

TEST_F(FocusNavigatorTest, LeftAndRightOnASliderChangeItsValueByATenthOfTheRange) {
  // Shows Middle, then goes on to Below and Volume.
  menus().Move(down);
  menus().Move(down);
  menus().Move(down);
  ASSERT_EQ(Focused(), "Volume");
  // A tenth of 0..10 is 1, so the value runs 3, 4, 5, 4 while the focus stays on the slider.
  menus().Move(right);
  menus().Move(right);
  menus().Move(left);
  EXPECT_EQ(Get<engine::Slider>("Canvas/Menu/Volume").value(), 4.0f);
  EXPECT_EQ(calls(), (Calls{"Level 4", "Level 5", "Level 4"}));
}

TEST_F(FocusNavigatorTest, ADialogueOverTheMenuTakesTheFocusAndAClosedMenuLetsItGo) {
  menus().Move(right);
  ASSERT_EQ(Focused(), "Middle");
  Object("Canvas/Dialogue").SetActive(true);
  // The navigator needs a frame to notice that the focused button is covered.
  Step();
  EXPECT_EQ(Focused(), "nothing") << "the covered button lost the focus";
  EXPECT_FALSE(Get<engine::Button>("Canvas/Menu/Middle").hasFocus);
  // The dialogue names no first widget, and the focus starts on its one button.
  menus().Move(down);
  EXPECT_EQ(Focused(), "Ok");
  // Cancel goes to the dialogue's own button (8), not to the menu's Back (7).
  menus().Cancel();
  EXPECT_EQ(calls(), (Calls{"Take 8"})) << "the menu's own cancel button is covered";

  Object("Canvas/Dialogue").SetActive(false);
  Object("Canvas/Menu").SetActive(false);
  Step();
  EXPECT_EQ(Focused(), "nothing");
  EXPECT_FALSE(menus().Engaged()) << "the HUD's buttons are the game's, not the focus's";
  // With both groups closed only Fire is left on screen; moving and submitting must not reach it,
  // so no "Take 99" appears.
  menus().Move(right);
  menus().Submit();
  EXPECT_EQ(Focused(), "nothing");
  EXPECT_EQ(calls(), (Calls{"Take 8"}));
}
