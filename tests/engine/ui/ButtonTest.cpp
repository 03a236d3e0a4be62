/*
 * Feeds pointer events into a loaded HUD scene and checks which button callbacks run, in what
 * order and in which frame. Events wait until Step() runs a frame; a finger that goes down on a
 * button then stays tied to it until it comes up. The scene's bindings lead to the Recorder, where
 * the argument tells the calls apart: Take 1, Take 2 and Hit are press, release and click of Play,
 * while Take 10, 20 and 30 are those of Fire.
 */
#include <functional>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Vector2;
using Calls = std::vector<std::string>;

namespace {

// Play (540, 310, 200 × 100) in the middle with a label over it, Fire (1160, 600, 100 × 100)
// at the bottom right; a cover over Play and a popup canvas over everything, both hidden.
// The popup comes first in the file but sorts above the HUD.
constexpr const char* hudScene = R"({"objects": [
  {"name": "Popup", "active": false, "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Shade", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]}]},
  {"id": "rec", "name": "Recorder", "components": [{"type": "UiRecorder"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button",
       "onPress": [{"target": "rec", "method": "Take", "argument": 1}],
       "onRelease": [{"target": "rec", "method": "Take", "argument": 2}],
       "onClick": [{"target": "rec", "method": "Hit"}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "PLAY"}]}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-20, -20], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button",
       "onPress": [{"target": "rec", "method": "Take", "argument": 10}],
       "onRelease": [{"target": "rec", "method": "Take", "argument": 20}],
       "onClick": [{"target": "rec", "method": "Take", "argument": 30}]}]},
    {"name": "Cover", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}]}]}]})";

// Centres of the two buttons: 540 + 200 / 2 and 310 + 100 / 2 for Play, 1160 + 100 / 2 and 600 +
// 100 / 2 for Fire. The third point lies outside both.
const Vector2 play{640, 360};
const Vector2 fire{1210, 650};
const Vector2 nowhere{100, 100};

class ButtonTest : public ui_test::UiTest {
 protected:
  void SetUp() override { Load(hudScene); }
};

}  // namespace

TEST_F(ButtonTest, TapRunsPressReleaseAndClickOnceWithinTheFrameTheEventsArriveIn) {
  events().PointerDown(0, play);
  events().PointerUp(0, play);
  EXPECT_TRUE(calls().empty()) << "dispatched before the frame";
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 2", "Hit"}));
  // A further frame without new events must not dispatch the old ones again.
  Step();
  EXPECT_EQ(calls().size(), 3u);
}

TEST_F(ButtonTest, HeldButtonPressesOnDownAndClicksWhenReleasedOverIt) {
  events().PointerDown(0, play);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 1"}));
  // Sliding off and back on again still ends in a click.
  events().PointerMove(0, nowhere);
  // (730, 400) is still inside Play, which ends at x 740 and y 410, but outside the label's
  // centre, so the click depends on the button's area and not on the exact point of the press.
  events().PointerMove(0, play + Vector2(90, 40));
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 1"}));
  events().PointerUp(0, play + Vector2(90, 40));
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 2", "Hit"}));
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonReleasesWithoutClick) {
  // The second point lies on Fire: a finger that went down on Play must not press, release or
  // click the button it comes up over, so no Take 10, 20 or 30 appears.
  for (const Vector2 away : {nowhere, fire}) {
    calls().clear();
    events().PointerDown(0, play);
    events().PointerUp(0, away);
    Step();
    EXPECT_EQ(calls(), (Calls{"Take 1", "Take 2"}));
  }
}

TEST_F(ButtonTest, OnlyAVisibleInteractableTopMostButtonCanBeTapped) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool clicks;
  };
  // Each arrange step changes one freshly loaded scene before the tap at Play's centre. The pairs
  // matter: a cover blocks the tap until it stops taking raycasts, and the popup blocks it until
  // its order drops to -1, below the HUD's. With image and label both disabled, no graphic is left
  // for the pointer to hit, although the button itself is still enabled.
  const std::vector<Case> cases = {
      {"as loaded (through its label)", [] {}, true},
      {"a later sibling covers it", [&] { Object("Hud/Cover").SetActive(true); }, false},
      {"the cover lets pointers through",
       [&] {
         Object("Hud/Cover").SetActive(true);
         Get<engine::Image>("Hud/Cover").raycastTarget = false;
       },
       true},
      {"a canvas of higher order covers it", [&] { Object("Popup").SetActive(true); }, false},
      {"the covering canvas sorts below",
       [&] {
         Object("Popup").SetActive(true);
         Get<engine::Canvas>("Popup").sortingOrder = -1;
       },
       true},
      {"not interactable", [&] { Get<engine::Button>("Hud/Play").interactable = false; }, false},
      {"its object inactive", [&] { Object("Hud/Play").SetActive(false); }, false},
      {"its canvas disabled", [&] { Get<engine::Canvas>("Hud").SetEnabled(false); }, false},
      {"its graphics disabled",
       [&] {
         Get<engine::Image>("Hud/Play").SetEnabled(false);
         Get<engine::Text>("Hud/Play/Label").SetEnabled(false);
       },
       false},
      {"the button component disabled", [&] { Get<engine::Button>("Hud/Play").SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading undoes the changes of the case before and brings a new Recorder, so calls() starts
    // empty for each case. The arrange step has to come after Load because it looks its objects up
    // by path.
    engine.world().DestroyScene();
    Load(hudScene);
    c.arrange();
    Tap(play);
    const Calls expected = c.clicks ? Calls{"Take 1", "Take 2", "Hit"} : Calls{};
    EXPECT_EQ(calls(), expected);
  }
}

TEST_F(ButtonTest, TwoFingersHoldTwoButtonsIndependently) {
  events().PointerDown(0, play);
  events().PointerDown(1, fire);
  Step();
  // Callbacks follow the order in which the pointer events were queued.
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 10"}));
  EXPECT_TRUE(events().OwnsPointer(0));
  EXPECT_TRUE(events().OwnsPointer(1));

  events().PointerUp(1, fire);
  Step();
  // Finger 1 completes its click on Fire without disturbing finger 0, which still owns Play.
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 10", "Take 20", "Take 30"}));
  EXPECT_TRUE(events().OwnsPointer(0));
  EXPECT_FALSE(events().OwnsPointer(1));

  events().PointerUp(0, play);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 10", "Take 20", "Take 30", "Take 2", "Hit"}));
}

TEST_F(ButtonTest, PointersThatGoDownOffTheWidgetsGoToTheTouchLayer) {
  std::vector<std::pair<engine::PointerEvent::Phase, int>> unclaimed;
  // Notes phase and finger of the events that no widget claimed.
  events().onUnclaimedPointer = [&](const engine::PointerEvent& event) {
    unclaimed.emplace_back(event.phase, event.pointerId);
  };
  EXPECT_FALSE(events().IsOverWidget(nowhere));
  EXPECT_TRUE(events().IsOverWidget(play));

  // Finger 0 on the look pad, finger 1 on a button; the look finger then crosses the button.
  events().PointerDown(0, nowhere);
  events().PointerDown(1, fire);
  events().PointerMove(0, play);
  events().PointerMove(1, nowhere);
  events().PointerUp(0, play);
  events().PointerUp(1, fire);
  Step();
  using Phase = engine::PointerEvent::Phase;
  // Ownership is settled when a finger goes down. Finger 0 therefore stays with the touch layer
  // even while it moves and comes up over Play, and finger 1 stays with Fire even while it is off
  // the button.
  EXPECT_EQ(unclaimed, (std::vector<std::pair<Phase, int>>{{Phase::Down, 0}, {Phase::Move, 0}, {Phase::Up, 0}}));
  EXPECT_FALSE(events().OwnsPointer(0));
  // Finger 1 came back before it lifted, so it still clicks; finger 0 leaves no call of Play's.
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 30"}));
}

TEST_F(ButtonTest, HeldControlIsLetGoEvenIfHiddenOrDisabledMeanwhile) {
  events().PointerDown(0, fire);
  Step();
  // Both changes happen between press and release. The release must still arrive, or whatever the
  // press started would go on for good, but no click (Take 30) follows.
  Get<engine::Button>("Hud/Fire").interactable = false;
  Object("Hud/Fire").SetActive(false);
  events().PointerUp(0, fire);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20"}));
}

TEST_F(ButtonTest, APointerThatGoesDownAgainWithoutUpLetsGoFirst) {
  events().PointerDown(0, fire);
  events().PointerDown(0, play);
  Step();
  // The second down first ends the hold on Fire with a release but no click, then presses Play.
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 1"}));
}

TEST_F(ButtonTest, PressFromCodeTapsOnlyATappableButton) {
  auto& button = Get<engine::Button>("Hud/Play");
  button.Press();
  // No Step() is needed here: Press() runs all three callbacks before it returns.
  EXPECT_EQ(calls(), (Calls{"Take 1", "Take 2", "Hit"}));
  calls().clear();
  button.interactable = false;
  button.Press();
  // Switched back on so that the next Press() is refused for the inactive object alone.
  button.interactable = true;
  Object("Hud/Play").SetActive(false);
  button.Press();
  EXPECT_TRUE(calls().empty());
}
