// Framework soldiers on small scenes: what they see and hear, how an alert spreads, how they
// fight (reaction time, no shots through walls, cover, chase) and the freeze slot's skips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/Noise.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/NpcGun.h"
#include "platform/fps/NpcHooks.h"
#include "platform/fps/Layers.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"
#include "tests/fps/NpcFixture.h"
#include "tests/support/EmptyHooks.h"

namespace {

using engine::Vector3;
using fps::NpcBrain;
using Mode = fps::NpcBrain::Mode;
using nav_testing::Box;
using nav_testing::NavScene;
using npc_testing::Player;
using npc_testing::Soldier;

// Fills the soldiers' freeze slot for the test's scope and puts back what was there.
class FreezeSlot {
 public:
  FreezeSlot() : saved(fps::npcHooks()) {
    fps::npcHooks().frozen = [this] { return frozen; };
  }
  ~FreezeSlot() { fps::npcHooks() = saved; }
  bool frozen = false;

 private:
  fps::NpcHooks saved;
};

bool ClearLine(const Vector3& from, const Vector3& to) {
  const Vector3 away = to - from;
  return !physics::Physics::Raycast(from, glm::normalize(away), glm::length(away) - 0.5f, fps::npcRayLayers);
}

TEST(NpcBrain, SeesThroughAWindowButNotThroughAWallBehindItselfOrBeyondItsSight) {
  // Walls across the view 5 m ahead; the window is a gap from 1.1 m to 2.1 m high and 2 m wide.
  const std::string wall = Box("Wall", {0, 1.5f, 5}, {6, 3, 0.3f});
  const std::string window = Box("Sill", {0, 0.55f, 5}, {6, 1.1f, 0.3f}) +
                             Box("Lintel", {0, 2.55f, 5}, {6, 0.9f, 0.3f}) + Box("Left", {-2, 1.6f, 5}, {2, 1, 0.3f}) +
                             Box("Right", {2, 1.6f, 5}, {2, 1, 0.3f});
  struct Case {
    const char* name;
    std::string objects;
    Vector3 player;
    bool seen;
  };
  const std::vector<Case> cases = {
      {"in the open ahead", "", {0, 0, 10}, true},
      {"behind a wall", wall, {0, 0, 10}, false},
      {"through a window", window, {0, 0, 10}, true},
      {"behind its back", "", {0, 0, -10}, false},
      {"right behind it, felt", "", {0, 0, -1.5f}, true},
      {"beyond its sight", R"(, {"name": "Far", "transform": {"position": [0, 0, 0]}})", {0, 0, 19}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string brain = c.player.z == 19 ? R"(, "viewDistance": 15)" : "";
    NavScene scene(c.objects + Player(c.player) + Soldier("Soldier", {0, 0, 0}, 0, brain));
    scene.engine.Frames(8);
    EXPECT_EQ(scene.Get<NpcBrain>("Soldier")->seesTarget(), c.seen);
  }
}

TEST(NpcBrain, AShotHeardAlertsItAndTheSquadNearItButNotSoldiersFarOff) {
  NavScene scene(Soldier("Near", {-15, 0, -15}, 0) + Soldier("Mate", {-5, 0, -15}, 0) + Soldier("Far", {15, 0, 15}, 0));
  scene.engine.Frames(2);
  // Only the near soldier is within the shot's 5 m; its mate is 10 m from it, within its call.
  const Vector3 shot(-18, 0, -18);
  fps::Noise::Emit({fps::Noise::Kind::Shot, shot, 5.0f, nullptr});
  for (const char* name : {"Near", "Mate"}) {
    SCOPED_TRACE(name);
    auto* brain = scene.Get<NpcBrain>(name);
    EXPECT_EQ(brain->mode(), Mode::Attack);
    EXPECT_EQ(brain->threatPosition(), shot);
  }
  EXPECT_EQ(scene.Get<NpcBrain>("Far")->mode(), Mode::Watch);
}

TEST(NpcBrain, FiresOnlyAfterItsReactionTimeAndNeverThroughAWall) {
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  struct Case {
    const char* name;
    std::string objects;
    bool heard;  // the soldier cannot see the player at first: it hears a shot
  };
  const std::vector<Case> cases = {
      {"in the open", "", false},
      // A wall 12 m wide between them: it has to go round it to shoot.
      {"behind a wall", Box("Wall", {0, 1.5f, 8}, {12, 3, 0.4f}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavScene scene(c.objects + Player({0, 0, 16}) + Soldier("Soldier", {0, 0, 0}, 0));
    auto* brain = scene.Get<NpcBrain>("Soldier");
    std::vector<double> hits;
    bool throughWall = false;
    fps::PlayerVitals::hooks().damaged = [&](fps::PlayerVitals&) {
      hits.push_back(engine::Time::timeAsDouble());
      const Vector3 muzzle = scene.Find("Soldier/Muzzle")->transform.position();
      if (!ClearLine(muzzle, Vector3(0, 1.25f, 16))) throughWall = true;
    };
    scene.engine.Frames(2);
    if (c.heard) fps::Noise::Emit({fps::Noise::Kind::Shot, {0, 0, 16}, 40.0f, nullptr});
    scene.RunFor(12.0f);
    ASSERT_FALSE(hits.empty()) << "it never fired at the player";
    EXPECT_FALSE(throughWall) << "a round reached the player through the wall";
    // Noticing the player takes a moment, and the first shot waits its reaction time after that.
    EXPECT_GT(hits.front(), brain->reactionTime + 0.3) << "the player had no moment to react";
    EXPECT_EQ(brain->mode(), Mode::Attack);
    const float range = glm::distance(scene.Find("Soldier")->transform.position(), Vector3(0, 0, 16));
    EXPECT_NEAR(range, brain->preferredRange, 5.0f) << "it fights from about its preferred range";
  }
}

TEST(NpcBrain, TakesCoverWhenHurtThenChasesATargetThatHidesAndGoesBackToItsPost) {
  testing_support::EmptyHooks<fps::CharacterHealth> noHealthHooks;
  // A low wall to hide behind, near the soldier; and a walled yard in a corner for the player.
  const std::string yard = Box("YardN", {15, 1.5f, -12}, {6, 3, 0.4f}) + Box("YardS", {15, 1.5f, -18}, {6, 3, 0.4f}) +
                           Box("YardE", {18, 1.5f, -15}, {0.4f, 3, 6}) + Box("YardW", {12, 1.5f, -15}, {0.4f, 3, 6});
  NavScene scene(Box("CoverWall", {3, 0.6f, 6}, {3, 1.2f, 0.4f}) + yard + Player({0, 0, 14}) +
                 Soldier("Soldier", {0, 0, 0}, 0, R"(, "preferredRange": 10)"));
  auto* brain = scene.Get<NpcBrain>("Soldier");
  auto* health = scene.Get<fps::CharacterHealth>("Soldier");
  scene.RunFor(3.0f);
  ASSERT_EQ(brain->mode(), Mode::Attack);

  // Hurt by the player: a flinch, then cover out of the player's sight.
  health->ApplyDamage(50.0f, {0, 0, -1}, {0, 1.5f, 14}, nullptr, true, false);
  scene.engine.Frames(1);
  EXPECT_TRUE(scene.Get<engine::Animator>("Soldier")->GetBool("Hit"));
  EXPECT_EQ(brain->mode(), Mode::Cover);
  scene.RunFor(2.0f);
  const Vector3 hidden = scene.Find("Soldier")->transform.position();
  EXPECT_FALSE(ClearLine(hidden + Vector3(0, brain->eyeHeight * 0.65f, 0), Vector3(0, 1.25f, 14)))
      << "the cover hides it from the player";
  EXPECT_TRUE(scene.Get<engine::Animator>("Soldier")->GetBool("Crouch"));

  // The player slips away into the yard: the soldier chases, searches, gives up.
  scene.Find("Player")->transform.SetPosition({15, 0, -15});
  std::vector<Mode> modes;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    scene.engine.Frames(1);
    if (modes.empty() || modes.back() != brain->mode()) modes.push_back(brain->mode());
  }
  const auto seen = [&](Mode mode) { return std::find(modes.begin(), modes.end(), mode) - modes.begin(); };
  EXPECT_LT(seen(Mode::Chase), seen(Mode::Search)) << "it chases before it searches";
  EXPECT_LT(seen(Mode::Search), seen(Mode::Watch)) << "and searches before it goes back to its post";
  EXPECT_EQ(brain->mode(), Mode::Watch);
}

TEST(NpcBrain, AHitFromBehindTurnsACalmSoldierOnItsAttacker) {
  testing_support::EmptyHooks<fps::CharacterHealth> noHealthHooks;
  NavScene scene(Soldier("Soldier", {0, 0, 0}, 0));
  scene.engine.Frames(2);
  scene.Get<fps::CharacterHealth>("Soldier")->ApplyDamage(10.0f, {0, 0, 1}, {0, 1.5f, -15}, nullptr, true, false);
  scene.RunFor(1.0f);
  auto* brain = scene.Get<NpcBrain>("Soldier");
  EXPECT_EQ(brain->mode(), Mode::Attack);
  EXPECT_LT(scene.Find("Soldier")->transform.forward().z, 0.0f) << "it turns to where the shot came from";
}

TEST(NpcBrain, WhileTheFreezeSlotSaysSoTravelAndStopPointsAreSkipped) {
  FreezeSlot slot;
  // A patrol between two posts and a sentry standing watch; no player to distract them.
  const std::string posts = R"(, {"id": "a", "name": "A", "transform": {"position": [-6, 0, -10]}},
                                 {"id": "b", "name": "B", "transform": {"position": [6, 0, -10]}})";
  NavScene scene(posts + Soldier("Patrol", {-6, 0, -4}, 0, R"(, "waypoints": ["a", "b"], "patrolWait": 1)") +
                 Soldier("Sentry", {6, 0, 6}, 0));
  auto* patrol = scene.Get<nav::NavAgent>("Patrol");
  auto* sentry = scene.Get<nav::NavAgent>("Sentry");

  // Walking to its first post, frozen on the way: it arrives but does not stop, and after its
  // wait takes no new destination.
  scene.RunFor(1.0f);
  EXPECT_EQ(patrol->destination(), Vector3(-6, 0, -10));
  slot.frozen = true;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    scene.engine.Frames(1);
    ASSERT_FALSE(patrol->isStopped()) << "frame " << frame;
  }
  EXPECT_EQ(patrol->destination(), Vector3(-6, 0, -10));
  EXPECT_LT(glm::distance(scene.Find("Patrol")->transform.position(), Vector3(-6, 0, -10)), 1.0f);

  // Thawed, it walks on to the next post, and stops there.
  slot.frozen = false;
  scene.engine.Frames(2);
  EXPECT_EQ(patrol->destination(), Vector3(6, 0, -10));
  EXPECT_FALSE(patrol->isStopped());
  for (int frame = 0; frame < 60 * 12 && !patrol->isStopped(); ++frame) scene.engine.Frames(1);
  EXPECT_TRUE(patrol->isStopped());
  EXPECT_LT(glm::distance(scene.Find("Patrol")->transform.position(), Vector3(6, 0, -10)), 1.0f);

  // The sentry's watch stopped its agent before the freeze; a sentry woken while frozen never is.
  EXPECT_TRUE(sentry->isStopped());
}

TEST(NpcBrain, WhileTheFreezeSlotSaysSoTheGunDoesNotFire) {
  FreezeSlot slot;
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  slot.frozen = true;
  NavScene scene(Player({0, 0, 10}) + Soldier("Soldier", {0, 0, 0}, 0) + Soldier("Sentry", {8, 0, -8}, 0));
  auto* player = scene.Get<fps::PlayerVitals>("Player");
  scene.RunFor(5.0f);
  EXPECT_EQ(scene.Get<NpcBrain>("Soldier")->mode(), Mode::Attack) << "it still sees and aims";
  EXPECT_FLOAT_EQ(player->hitPoints, 1000.0f) << "but no round leaves";
  EXPECT_FALSE(scene.Get<nav::NavAgent>("Sentry")->isStopped()) << "a stop point skipped from the start";
  EXPECT_EQ(scene.Get<nav::NavAgent>("Soldier")->pathStatus(), nav::NavAgent::PathStatus::None)
      << "no destination taken";
  slot.frozen = false;
  scene.RunFor(3.0f);
  EXPECT_LT(player->hitPoints, 1000.0f);
}

}  // namespace
