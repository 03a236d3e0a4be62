// The autoplay bot's hands and eyes on the framework's test range: the look pad turns the view
// onto a head at each distance of the firing lane, and the stick walks round a mine's blast zone
// that lies on the straight way.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoplayPilot.h"
#include "app/AutoplayTargets.h"
#include "app/ScreenTaps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/fps/CameraControl.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

class AutoplayPilotOnTheRange : public ::testing::Test {
 protected:
  void SetUp() override {
    range->scenes().LoadSceneNow("TestRange", range.world());
    range.Frames(2);
  }

  AutoplayTargets::Player Player() {
    AutoplayTargets::Player player;
    player.feet = fps::CameraControl::Player()->transform.position();
    player.eye = pilot.CurrentView()->eye;
    return player;
  }

  void Frame() {
    pilot.Apply();
    range.Frames(1);
  }

  testing_support::TestEngine range;
  ScreenTaps taps{*range};
  AutoplayPilot pilot{*range, taps, 1};
};

TEST_F(AutoplayPilotOnTheRange, TurnsTheViewOntoAHeadAtEveryDistanceOfTheLane) {
  for (const char* name : {"Soldier10", "Soldier20", "Soldier30"}) {
    AutoplayTargets targets(false);
    targets.Survey(range.world(), Player());
    const auto& found = targets.targets();
    const auto soldier = std::find_if(found.begin(), found.end(), [&](const AutoplayTargets::Target& t) {
      return t.object && t.object->name == name;
    });
    ASSERT_NE(soldier, found.end()) << name;
    for (int frame = 0; frame < 40; ++frame) {
      pilot.AimAt(soldier->aimPoint);
      Frame();
    }
    EXPECT_LT(pilot.AimError(soldier->aimPoint), 0.3f) << name;
    // What the crosshair is on: that soldier's head.
    const auto view = pilot.CurrentView();
    const auto hit = physics::Physics::Raycast(view->eye, view->forward, 100.0f, physics::allLayers & ~(1u << 8));
    ASSERT_TRUE(hit) << name;
    EXPECT_EQ(hit->gameObject->tag, "Head") << name;
    EXPECT_EQ(hit->gameObject->parent()->name, name);
  }
}

TEST_F(AutoplayPilotOnTheRange, WalksRoundAMinesBlastZoneOnTheStraightWay) {
  AutoplayTargets targets(false);
  targets.Survey(range.world(), Player());
  ASSERT_EQ(targets.hazards().size(), 1u);
  const Vector3 mine = targets.hazards().front();
  // From the start (0, -12) to (3, 9) the straight line passes 0.9 m from the mine at (3, 3).
  const Vector3 destination(3.0f, 0.0f, 9.0f);
  float closest = 1e9f;
  int frame = 0;
  for (; frame < 20 * 60; ++frame) {
    const Vector3 feet = Player().feet;
    closest = std::min(closest, glm::length(Vector3(feet.x - mine.x, 0.0f, feet.z - mine.z)));
    if (glm::length(Vector3(feet.x - destination.x, 0.0f, feet.z - destination.z)) < 0.5f) break;
    pilot.AimAt(destination + Vector3(0.0f, 1.6f, 0.0f));
    pilot.WalkTo(feet, destination, targets.hazards());
    Frame();
  }
  EXPECT_LT(frame, 20 * 60) << "never got there";
  // The blast zone's radius (0.35 m) and the body's (0.4 m), with room to spare.
  EXPECT_GT(closest, 1.0f);
}

}  // namespace
