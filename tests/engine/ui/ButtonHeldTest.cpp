/*
 * Checks that a button counts as held while at least one finger that went down on it is still
 * down, wherever that finger comes up.
 */
#include "platform/engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

constexpr const char* scene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                    {"type": "Button"}]}]}]})";

class ButtonHeld : public ui_test::UiTest {
 protected:
  void SetUp() override { Load(scene); }
  const engine::Button& fire() { return Get<engine::Button>("Hud/Fire"); }
};

}  // namespace

TEST_F(ButtonHeld, IsHeldFromThePointerGoingDownUntilItComesUpWhereverThatIs) {
  events().PointerDown(0, {640, 360});
  Step();
  EXPECT_TRUE(fire().IsHeld());
  events().PointerDown(1, {650, 360});
  // Finger 0 lifts while finger 1 is still down, so the hold must not end with the first release.
  events().PointerUp(0, {640, 360});
  Step();
  EXPECT_TRUE(fire().IsHeld()) << "a second finger still holds it";
  // (10, 10) lies far outside the button; the hold ends all the same.
  events().PointerUp(1, {10, 10});
  Step();
  EXPECT_FALSE(fire().IsHeld());
}

TEST_F(ButtonHeld, ATapFromCodeLeavesItUnheld) {
  Get<engine::Button>("Hud/Fire").Press();
  EXPECT_FALSE(fire().IsHeld());
}
