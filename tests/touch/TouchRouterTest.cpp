/*
 * Drives the touch router with finger and mouse events and reads back the stick, the look pad and
 * the calls that buttons make. Where a finger lands decides its owner until it lifts: a widget
 * under it takes it, otherwise the left half of the canvas is the stick and the right half the
 * look pad. Events are given in window pixels, while the scene, the stick's radius and the look
 * scale are in reference pixels, so the tests convert on the way in. A frame has to run before
 * look movement shows on the axes.
 */
#include "platform/touch/TouchRouter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Screen.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Vector2;
using touch::TouchRouter;
using Calls = std::vector<std::string>;

namespace {

// Fire (1160, 600, 100 × 100) at the bottom right; on the left, Reload (20, 20, 100 × 100)
// under a cover and Jump (20, 150, 100 × 100), which takes no taps.
constexpr const char* controlsScene = R"({"objects": [
  {"id": "rec", "name": "Recorder", "components": [{"type": "UiRecorder"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-20, -20], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button",
       "onPress": [{"target": "rec", "method": "Take", "argument": 10}],
       "onRelease": [{"target": "rec", "method": "Take", "argument": 20}],
       "onClick": [{"target": "rec", "method": "Take", "argument": 30}]}]},
    {"name": "Reload", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 20], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "rec", "method": "Take", "argument": 40}]}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 20], "sizeDelta": [100, 100]},
      {"type": "Image"}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 150], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button", "interactable": false,
       "onClick": [{"target": "rec", "method": "Take", "argument": 50}]}]}]}]})";

// A window at twice the reference size: every reference pixel is two window pixels.
const Vector2 window{2560, 1440};
// Turns a point laid out in reference pixels into the window pixels the router is given.
Vector2 W(Vector2 reference) { return reference * 2.0f; }

// Centres of the Fire, Reload and Jump buttons, then two points no widget covers, one on each side
// of the canvas middle at x = 640.
const Vector2 fire{1210, 650};
const Vector2 reload{70, 70};
const Vector2 jump{70, 200};
const Vector2 leftOpen{300, 500};
const Vector2 rightOpen{900, 300};

class TouchRouterTest : public ui_test::UiTest {
 protected:
  void SetUp() override { Load(controlsScene); }

  touch::OnScreenControls& controls() { return engine->Service<touch::OnScreenControls>(); }
  TouchRouter& fingers() { return controls().fingers(); }
  Vector2 StickAxes() { return {controls().GetAxis("Horizontal"), controls().GetAxis("Vertical")}; }
  Vector2 LookAxes() { return {controls().GetAxis("Mouse X"), controls().GetAxis("Mouse Y")}; }
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

TEST_F(TouchRouterTest, AStickFingerDeflectsFromWhereItLandedUpToTheRadiusAndLiftingCentresIt) {
  fingers().FingerDown(3, W(leftOpen), window);
  Step();
  EXPECT_TRUE(fingers().stickHeld());
  // Kept in reference pixels although the finger came down in window pixels.
  EXPECT_EQ(fingers().stickCentre(), leftOpen);
  ExpectNear(StickAxes(), {0, 0}, "where it landed");

  struct Case {
    Vector2 offset;  // reference pixels from the centre, y down
    Vector2 axes;    // y up
    const char* what;
  };
  // The radius is 110, so 55 gives 0.5, and -33, 44 gives -0.3, -0.4 once y is flipped. Past the
  // radius only the direction is left: -300, -400 is 500 long and gives -0.6, 0.8.
  const Case cases[] = {
      {{55, 0}, {0.5f, 0}, "half way right"},
      {{0, -110}, {0, 1}, "full forward (up the screen)"},
      {{-33, 44}, {-0.3f, -0.4f}, "back and left, inside the radius"},
      {{330, 0}, {1, 0}, "past the radius: held at full"},
      {{-300, -400}, {-0.6f, 0.8f}, "past the radius: its direction kept"},
  };
  for (const Case& c : cases) {
    // Offsets are measured from the landing point, not from the last move, so the cases do not add
    // up.
    fingers().FingerMove(3, W(leftOpen + c.offset), window);
    Step();
    ExpectNear(StickAxes(), c.axes, c.what);
    EXPECT_LE(glm::length(fingers().stick()), 1.0f + 1e-6f) << c.what;
  }

  // Lifts away from the centre, so a zero afterwards comes from the lift and not from the
  // position.
  fingers().FingerUp(3, W(leftOpen + Vector2(50, 0)), window);
  Step();
  EXPECT_FALSE(fingers().stickHeld());
  ExpectNear(StickAxes(), {0, 0}, "lifted");
}

TEST_F(TouchRouterTest, TheLookPadReadsEachFramesMovementAndZeroWhileStill) {
  fingers().FingerDown(1, W(rightOpen), window);
  fingers().FingerMove(1, W(rightOpen + Vector2(12, -4)), window);
  fingers().FingerMove(1, W(rightOpen + Vector2(20, -10)), window);
  // Movement is gathered between frames and shows only once the next one has run.
  ExpectNear(LookAxes(), {0, 0}, "read at the frame's start");
  Step();
  // The last position counts, 20, -10 from the landing point, not the sum of both offsets.
  ExpectNear(LookAxes(), {2.0f, 1.0f}, "both moves of the frame, 10 px a unit, up positive");
  Step();
  ExpectNear(LookAxes(), {0, 0}, "held still");
  fingers().FingerMove(1, W(rightOpen + Vector2(15, 0)), window);
  // The lift's own position counts as a move: from 20, -10 the finger goes to 15, 0 and then 10,
  // 0, which is -10, 10 pixels and reads -1, -1.
  fingers().FingerUp(1, W(rightOpen + Vector2(10, 0)), window);
  Step();
  ExpectNear(LookAxes(), {-1.0f, -1.0f}, "the moves before lifting count");
  Step();
  EXPECT_FALSE(fingers().lookDriven());
  ExpectNear(LookAxes(), {0, 0}, "lifted");
}

TEST_F(TouchRouterTest, AnAxisHeldByAScriptReadsWhileNoFingerDrivesIt) {
  // Held values need no frame to be read, and stay stored while a finger overrides them.
  controls().HoldAxis("Horizontal", 0.7f);
  controls().HoldAxis("Mouse X", 0.4f);
  EXPECT_EQ(controls().GetAxis("Horizontal"), 0.7f);

  fingers().FingerDown(1, W(leftOpen), window);
  fingers().FingerMove(1, W(leftOpen + Vector2(-110, 0)), window);
  fingers().FingerDown(2, W(rightOpen), window);
  Step();
  EXPECT_NEAR(controls().GetAxis("Horizontal"), -1.0f, 1e-4f) << "the finger wins";
  EXPECT_EQ(controls().GetAxis("Mouse X"), 0.0f) << "a look finger held still reads 0";

  fingers().FingerUp(1, W(leftOpen), window);
  fingers().FingerUp(2, W(rightOpen), window);
  Step();
  EXPECT_EQ(controls().GetAxis("Horizontal"), 0.7f);
  EXPECT_EQ(controls().GetAxis("Mouse X"), 0.4f);
  EXPECT_EQ(controls().GetAxis("Vertical"), 0.0f) << "never held";
}

TEST_F(TouchRouterTest, AFingerThatLandsOnAWidgetBelongsToTheUiUntilItLifts) {
  fingers().FingerDown(4, W(fire), window);
  Step();
  // Take 10 is Fire's onPress, Take 20 its onRelease and Take 30 its onClick.
  EXPECT_EQ(calls(), Calls{"Take 10"});
  // It slides off to the left half: still the button's, not a stick.
  fingers().FingerMove(4, W(leftOpen), window);
  Step();
  EXPECT_FALSE(fingers().stickHeld());
  ExpectNear(StickAxes(), {0, 0}, "a UI finger moves no stick");
  // The finger is back over the button when it lifts, and the click follows the release.
  fingers().FingerMove(4, W(fire), window);
  fingers().FingerUp(4, W(fire), window);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 30"}));

  // And a stick finger that slides over the button stays the stick.
  calls().clear();
  // Open canvas just left of the middle at 640, so the stick takes the finger.
  fingers().FingerDown(5, W(Vector2(600, 650)), window);
  fingers().FingerMove(5, W(fire), window);
  fingers().FingerUp(5, W(fire), window);
  Step();
  EXPECT_TRUE(calls().empty());
}

TEST_F(TouchRouterTest, AFingerWhoseLiftWasLostLetsGoOfItsButtonWhenItLandsAgain) {
  fingers().FingerDown(4, W(fire), window);
  // The same finger id lands twice with no lift between; the second landing must first end the old
  // touch, or Fire would stay pressed.
  fingers().FingerDown(4, W(leftOpen), window);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20"})) << "released without a click";
  EXPECT_TRUE(fingers().stickHeld()) << "and now the stick";
}

TEST_F(TouchRouterTest, ATapOnACoveredOrNonInteractableButtonDoesNothingAndMovesNothing) {
  // Reload lies under Cover, whose image takes the touch, and Jump is not interactable; the 30
  // pixel move stays inside both 100 pixel squares.
  for (const Vector2 point : {reload, jump}) {
    fingers().FingerDown(1, W(point), window);
    fingers().FingerMove(1, W(point + Vector2(30, 30)), window);
    EXPECT_FALSE(fingers().stickHeld()) << "over a widget, not the stick";
    fingers().FingerUp(1, W(point), window);
    Step();
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(TouchRouterTest, TwoFingersAtOnceEachKeepTheirOwnControl) {
  fingers().FingerDown(1, W(leftOpen), window);
  fingers().FingerDown(2, W(rightOpen), window);
  fingers().FingerDown(3, W(fire), window);
  // A second finger on the taken left half does nothing until it lifts.
  fingers().FingerDown(4, W(Vector2(100, 600)), window);
  // 300 pixels across, enough for full deflection if this finger had the stick.
  fingers().FingerMove(4, W(Vector2(400, 600)), window);
  fingers().FingerMove(1, W(leftOpen + Vector2(0, -55)), window);
  fingers().FingerMove(2, W(rightOpen + Vector2(-30, 0)), window);
  Step();
  ExpectNear(StickAxes(), {0, 0.5f}, "stick");
  ExpectNear(LookAxes(), {-3, 0}, "look");
  EXPECT_EQ(calls(), Calls{"Take 10"}) << "fire held beside them";

  // Finger 4 is still down, and the zero below shows that it does not inherit the stick.
  fingers().FingerUp(1, W(leftOpen), window);
  Step();
  ExpectNear(StickAxes(), {0, 0}, "the stick finger lifted");
  EXPECT_TRUE(fingers().lookDriven()) << "the look finger is still down";
  fingers().FingerUp(3, W(fire), window);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 30"}));
}

TEST_F(TouchRouterTest, TheMouseIsOneFingerWhileItsButtonIsHeld) {
  fingers().MouseMove(W(leftOpen), window);
  fingers().MouseMove(W(rightOpen), window);
  Step();
  EXPECT_FALSE(fingers().stickHeld());
  EXPECT_FALSE(fingers().lookDriven()) << "moving with the button up touches nothing";

  fingers().MouseButton(true, W(leftOpen), window);
  fingers().MouseMove(W(leftOpen + Vector2(110, 0)), window);
  // Id 0 must not be mixed up with the mouse, which is held down at the same moment.
  fingers().FingerDown(0, W(rightOpen), window);  // a touch finger beside the mouse
  fingers().FingerMove(0, W(rightOpen + Vector2(0, 20)), window);
  Step();
  ExpectNear(StickAxes(), {1, 0}, "the mouse drives the stick");
  ExpectNear(LookAxes(), {0, -2}, "the finger drives the look pad");
  fingers().MouseButton(false, W(leftOpen), window);
  Step();
  ExpectNear(StickAxes(), {0, 0}, "mouse button up");

  fingers().MouseButton(true, W(fire), window);
  fingers().MouseButton(false, W(fire), window);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 30"})) << "a click on a button taps it";
}

TEST_F(TouchRouterTest, FingersOnAWindowOfAnotherShapeReachWidgetsAnchoredToItsEdges) {
  // A tall phone held sideways: the canvas is 1600 × 720 reference pixels, each 1.5 window
  // pixels, and the fire button anchored to the bottom-right corner sits in the window's corner.
  const Vector2 phone{2400, 1080};
  engine::Screen::SetSize(phone);
  // The canvas is 320 wider than the 1280 reference, and a right-anchored button moves by all of
  // it: 1210 + 320 = 1530, times 1.5 gives 2295.
  const Vector2 fireOnPhone = (fire + Vector2(320, 0)) * 1.5f;
  fingers().FingerDown(1, fireOnPhone, phone);
  fingers().FingerUp(1, fireOnPhone, phone);
  Step();
  EXPECT_EQ(calls(), (Calls{"Take 10", "Take 20", "Take 30"}));

  // The stick takes the left half of the wider canvas, the look pad the right half.
  fingers().FingerDown(2, Vector2(790, 540) * 1.5f, phone);
  // The middle is now x = 800, so 790 and 810 fall on either side of it; with the old middle of
  // 640 both would go to the look pad.
  fingers().FingerMove(2, Vector2(790 + 55, 540) * 1.5f, phone);
  fingers().FingerDown(3, Vector2(810, 300) * 1.5f, phone);
  Step();
  EXPECT_TRUE(fingers().stickHeld());
  ExpectNear(StickAxes(), {0.5f, 0}, "the radius is in reference pixels");
  fingers().FingerMove(3, Vector2(830, 300) * 1.5f, phone);
  Step();
  EXPECT_TRUE(fingers().lookDriven());
}
