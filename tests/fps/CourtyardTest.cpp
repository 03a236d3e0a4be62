// The shipped courtyard, headless: the squad patrols, hears the player's first shot, spreads
// round the player and fights; the route guard stops at his waypoint event each lap; the
// prisoner's route takes him out of the gate once his path-follower is switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/EngineInputSource.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/path/PathFollower.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;
using Mode = fps::NpcBrain::Mode;

const std::vector<std::string> squad = {"Sergeant", "Rifleman1", "Rifleman2", "Rifleman3", "Rifleman4"};

class Courtyard : public ::testing::Test {
 protected:
  // The scene is loaded at once and given one frame before a test looks anything up.
  void SetUp() override {
    engine->scenes().LoadSceneNow("Courtyard", engine.world());
    engine.Frames(1);
    // The squad finds the player sooner or later; hits are still timed, but the level goes on.
    Find("Player")->GetComponent<fps::PlayerVitals>()->invulnerable = true;
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a wrong path is
  // reported by name and null is returned.
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* found = engine.world().FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  fps::NpcBrain* Brain(const std::string& name) { return Find(name)->GetComponent<fps::NpcBrain>(); }

  testing_support::TestEngine engine;
};

TEST_F(Courtyard, TheSquadPatrolsHearsTheFirstShotComesFromSeveralSidesAndFights) {
  // Stops the test at once when the scene brought no navigation mesh, rather than failing guard by
  // guard below.
  ASSERT_NE(nav::NavWorld::Get().mesh(), nullptr);
  auto* vitals = Find("Player")->GetComponent<fps::PlayerVitals>();
  std::vector<Vector3> starts;
  // Starting places are kept in squad order, so starts[i] belongs to squad[i] below.
  for (const std::string& name : squad) starts.push_back(Find(name)->transform.position());
  engine.RunFor(3.0f);
  for (size_t i = 0; i < squad.size(); ++i) {
    SCOPED_TRACE(squad[i]);
    EXPECT_EQ(Brain(squad[i])->mode(), Mode::Patrol);
    EXPECT_GT(glm::distance(Find(squad[i])->transform.position(), starts[i]), 0.5f) << "on its round";
  }

  // The player fires the rifle once.
  auto* input = Find("Player")->GetComponent<fps::EngineInputSource>();
  // The trigger is held for three frames and let go; a single frame later all five guards must
  // already be in Attack.
  input->Fire(true);
  engine.Frames(3);
  input->Fire(false);
  // Taken after the trigger is released, so a lastHitTime later than this can only be a hit that
  // came after the player's shot.
  const double shot = engine::Time::timeAsDouble();
  engine.Frames(1);
  for (const std::string& name : squad) EXPECT_EQ(Brain(name)->mode(), Mode::Attack) << name;

  engine.RunFor(10.0f);
  const Vector3 player = Find("Player")->transform.position();
  std::vector<float> bearings;
  for (const std::string& name : squad) {
    const Vector3 away = Find(name)->transform.position() - player;
    // Bearing seen from the player: 0 degrees along +Z and 90 along +X, since x is passed to atan2
    // first.
    bearings.push_back(glm::degrees(std::atan2(away.x, away.z)));
  }
  const auto [least, most] = std::minmax_element(bearings.begin(), bearings.end());
  EXPECT_GT(*most - *least, 60.0f) << "they come at the player from several sides";
  EXPECT_GT(vitals->lastHitTime, shot) << "and shoot at the player";
}

TEST_F(Courtyard, TheRouteGuardStopsToLookOverTheGateAtItsWaypointEventEachLap) {
  auto* guard = Find("RouteGuard")->GetComponent<path::PathFollower>();
  auto* animator = Find("RouteGuard")->GetComponent<engine::Animator>();
  // Walking time plus 2.5 s. A route of 40 m at 2 m/s would give 22.5 s a lap, and the loop's 2.2
  // laps at 60 frames a second about 2970 frames.
  const float lap = guard->routeLength() / guard->speed + 2.5f;
  int stops = 0;
  bool wasPaused = false;
  for (int frame = 0; frame < static_cast<int>(lap * 2.2f * 60.0f); ++frame) {
    engine.Frames(1);
    // Counts the change from walking to paused, since one stop lasts for many frames.
    if (guard->paused() && !wasPaused) {
      ++stops;
      EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f) << "standing still";
      EXPECT_LT(
          glm::distance(Find("RouteGuard")->transform.position(), Find("GuardRoute/guardB")->transform.position()),
          0.2f);
    }
    wasPaused = guard->paused();
  }
  EXPECT_EQ(stops, 2) << "once a lap";
}

TEST_F(Courtyard, ThePrisonersRouteLeadsOutOfTheGateOnceItsFollowerIsSwitchedOn) {
  engine::GameObject* prisoner = Find("Prisoner");
  auto* route = prisoner->GetComponent<path::PathFollower>();
  // These two seconds show that a follower that is switched off leaves him where he was placed.
  engine.RunFor(2.0f);
  EXPECT_LT(glm::distance(prisoner->transform.position(), Vector3(-23, 0, 24)), 0.01f) << "waiting to be freed";
  route->SetEnabled(true);
  prisoner->GetComponent<engine::Animator>()->Play("Running");
  engine.Frames(1);
  // Length over speed is the time for the whole walk; the extra second is a margin for reaching
  // the end.
  engine.RunFor(route->routeLength() / route->speed + 1.0f);
  EXPECT_TRUE(route->finished());
  EXPECT_LT(glm::distance(prisoner->transform.position(), Vector3(0, 0, -36)), 0.1f) << "out of the gate";
}

}  // namespace
