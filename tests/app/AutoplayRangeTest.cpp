// The autoplay bot's hands and eyes on the framework's test range: the look pad turns the view
// onto a head at each distance of the firing lane, the stick walks round a mine's blast zone
// that lies on the straight way and up the ledge that only its climb joins to the ground, and a
// grenade thrown along the raised view comes down where it was aimed; and what the bot chooses
// to do first, by its gun and its health.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoplayGeometry.h"
#include "app/AutoplayPilot.h"
#include "app/AutoplayTargets.h"
#include "app/ScreenTaps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

class AutoplayOnTheRange : public ::testing::Test {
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

  // Walks towards `destination` looking where the route goes, as the bot does; the frames it
  // took, or -1 when the feet did not get within half a metre of it in 30 s.
  int WalkTo(const Vector3& destination, const std::vector<Vector3>& hazards, float* closestToHazard = nullptr) {
    for (int frame = 0; frame < 30 * 60; ++frame) {
      const AutoplayTargets::Player player = Player();
      for (const Vector3& hazard : hazards) {
        if (closestToHazard) *closestToHazard = std::min(*closestToHazard, FlatDistance(player.feet, hazard));
      }
      if (glm::length(player.feet - destination) < 0.5f) return frame;
      Vector3 ahead = pilot.NextCorner(destination);
      ahead.y = player.eye.y;
      pilot.AimAt(ahead);
      pilot.WalkTo(player.feet, destination, hazards);
      Frame();
    }
    return -1;
  }

  testing_support::TestEngine range;
  ScreenTaps taps{*range};
  AutoplayPilot pilot{*range, taps, 1};
};

TEST_F(AutoplayOnTheRange, TurnsTheViewOntoAHeadAtEveryDistanceOfTheLane) {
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

TEST_F(AutoplayOnTheRange, WalksRoundAMinesBlastZoneOnTheStraightWay) {
  AutoplayTargets targets(false);
  targets.Survey(range.world(), Player());
  ASSERT_EQ(targets.hazards().size(), 1u);
  // From the start (0, -12) to (3, 9) the straight line passes 0.9 m from the mine at (3, 3).
  float closest = 1e9f;
  EXPECT_GE(WalkTo(Vector3(3.0f, 0.0f, 9.0f), targets.hazards(), &closest), 0) << "never got there";
  // The blast zone's radius (0.35 m) and the body's (0.4 m), with room to spare.
  EXPECT_GT(closest, 1.0f);
}

TEST_F(AutoplayOnTheRange, ClimbsTheLedgeThatTheMeshDoesNotJoinToTheGround) {
  ASSERT_TRUE(nav::NavWorld::Get().Build(nav::BuildSettings{}, 1u, 8));
  // On top of the ledge (2 m up, north of its climb volume).
  const Vector3 onTheLedge(-34.0f, 2.0f, 22.5f);
  std::vector<Vector3> straight;
  ASSERT_EQ(nav::NavWorld::Get().mesh()->FindPath(Player().feet, onTheLedge, straight), nav::PathResult::Partial);
  EXPECT_GE(WalkTo(onTheLedge, {}), 0) << "ended at " << Player().feet.x << ", " << Player().feet.y << ", "
                                       << Player().feet.z;
}

TEST_F(AutoplayOnTheRange, ChoosesByItsGunAndItsHealth) {
  using Kind = AutoplayTargets::Kind;
  struct Case {
    const char* what;
    float health;
    float weaponRange;
    int roundsLeft;
    Kind chosen;
    bool shoot;
    bool move;
  };
  // From the start, the lane's soldiers 22 m and more away and in sight; the pickups behind.
  const Case cases[] = {
      {"armed, a soldier in range: shoot him from here", 150.0f, 27.0f, 12, Kind::Enemy, true, false},
      {"the gun empty: ammunition first, whoever is in sight", 150.0f, 27.0f, 0, Kind::Ammo, false, true},
      {"hurt, nothing in range: first aid", 40.0f, 5.0f, 12, Kind::Health, false, true},
      {"hurt, a soldier in range: the threat first", 40.0f, 27.0f, 12, Kind::Enemy, true, false},
  };
  for (const Case& c : cases) {
    AutoplayTargets::Player player = Player();
    player.health = c.health;
    player.weaponRange = c.weaponRange;
    player.roundsLeft = c.roundsLeft;
    player.magazine = 12;
    AutoplayTargets targets(false);
    targets.Survey(range.world(), player);
    const AutoplayTargets::Goal goal = targets.Choose(player);
    ASSERT_TRUE(goal.target) << c.what;
    EXPECT_EQ(goal.target->kind, c.chosen) << c.what;
    EXPECT_EQ(goal.shoot, c.shoot) << c.what;
    EXPECT_EQ(goal.move, c.move) << c.what;
  }
}

TEST_F(AutoplayOnTheRange, AGrenadeThrownAlongTheRaisedViewComesDownWhereItWasAimed) {
  fps::WeaponRack* rack = range.world().FindObjectsOfType<fps::WeaponRack>().front();
  rack->SelectWeapon(rack->grenadeWeapon);
  range.RunFor(1.0f);
  fps::WeaponUnit* grenades = rack->CurrentUnit();
  ASSERT_EQ(grenades, rack->UnitAt(rack->grenadeWeapon));
  // 14 m ahead, on the ground.
  const Vector3 spot(2.0f, 0.0f, 2.0f);
  for (int frame = 0; frame < 60; ++frame) {
    pilot.AimAt(pilot.ThrowAimPoint(spot, grenades->throwSpeed));
    Frame();
  }
  grenades->Fire();
  range.Frames(3);
  const auto thrown = range.world().FindObjectsOfType<fps::ThrownGrenade>();
  ASSERT_EQ(thrown.size(), 1u);
  const engine::Handle<fps::ThrownGrenade> grenade = thrown.front();
  // Where it first comes down, before it bounces and rolls.
  Vector3 landed(0.0f);
  for (int frame = 0; frame < 120 && grenade; ++frame) {
    landed = grenade->transform().position();
    if (landed.y < 0.3f) break;
    range.Frames(1);
  }
  EXPECT_LT(FlatDistance(landed, spot), 2.0f)
      << "landed at " << landed.x << ", " << landed.z;
}

}  // namespace
