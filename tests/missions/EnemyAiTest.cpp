// The path-walking soldier: the attack held until the player has fired, its two-second resume,
// the relay's second damage, the death with its two ragdoll pushes and the arrows dropped, and
// the sight that calls the attack.
#include "game/missions/EnemyAi.h"
#include "game/missions/EnemySight.h"
#include "game/storage/Constants.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/fps/Arrow.h"
#include "platform/fps/LeanColliderDamage.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Rigidbody.h"
#include "tests/missions/MissionFixture.h"

namespace {

using engine::Vector3;

// The shipped patrol soldier 10 m ahead of the player, his route starting where he stands and
// leading away; he only looks for the player when a test asks (interval 1000 s).
class EnemyAiTest : public mission_test::MissionTest {
 protected:
  // Also called by hand at the end of each pass of the death test, to rebuild the level after the
  // scene has been destroyed. The flag comes last, so every test starts with the player having
  // fired unless it clears the flag itself.
  void SetUp() override {
    BuildMission("Desert");
    // The walking speed of 4 differs from the 2 expected after an attack, so the change of speed
    // can be seen.
    Add(R"({"prefab": "patrol_soldier", "name": "Patrol", "transform": {"position": [0, 0, 10]},
            "overrides": {"soldier": {"EnemySight": {"interval": 1000}, "PathFollower": {"speed": 4}}}})");
    Frames(1);
    Constants::fired = true;
  }
  EnemyAi& Soldier() { return Get<EnemyAi>("Patrol/Soldier"); }
  path::PathFollower& Route() { return Get<path::PathFollower>("Patrol/Soldier"); }
  bool Flash() { return Active("Patrol/Soldier/MuzzleFlash"); }
};

// Compares health and facing exactly, since a held attack must not even turn the soldier.
TEST_F(EnemyAiTest, BeforeThePlayersFirstShotAnAttackDoesNothingAtAll) {
  Constants::fired = false;
  const float hitPoints = Vitals().hitPoints;
  const engine::Quaternion facing = Object("Patrol/Soldier").transform.rotation();
  Soldier().Attack();
  EXPECT_FALSE(Route().paused());
  EXPECT_FALSE(Flash());
  EXPECT_EQ(Vitals().hitPoints, hitPoints);
  EXPECT_EQ(Object("Patrol/Soldier").transform.rotation(), facing);
}

TEST_F(EnemyAiTest, AnAttackHurtsThePlayerOnceOrTwiceWithTheLeanRelay) {
  // The first pass hits the bare player and expects one damagePower; the second adds the relay and
  // expects two. The relay stays on the player once added, so the order of the passes matters.
  for (const bool relay : {false, true}) {
    if (relay) Object("Player").AddComponent<fps::LeanColliderDamage>();
    const float hitPoints = Vitals().hitPoints;
    Soldier().Attack();
    EXPECT_FLOAT_EQ(hitPoints - Vitals().hitPoints, (relay ? 2 : 1) * Soldier().damagePower) << "relay " << relay;
    // Outlasts the two-second halt, so the next pass starts with a soldier who is walking again.
    RunFor(2.1f);
  }
}

// The attacks fall at 0 s and 1 s. The route is still halted at 1.95 s and free at 2.05 s, so the
// second attack does not extend the halt; its own resume falls at 3 s.
TEST_F(EnemyAiTest, QuickAttacksHaltTheWalkUntilTwoSecondsAfterTheFirstThenItGoesOnAtSpeedTwo) {
  Soldier().Attack();
  EXPECT_TRUE(Route().paused());
  EXPECT_TRUE(Flash());
  // The player stands at the origin and the soldier at positive z, so facing the player means
  // looking along negative z.
  const Vector3 toPlayer = glm::normalize(Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_NEAR(glm::dot(Object("Patrol/Soldier").transform.forward(), toPlayer), 1.0f, 1e-3f) << "turned to the player";
  RunFor(1.0f);
  Soldier().Attack();
  RunFor(0.95f);
  EXPECT_TRUE(Route().paused());
  RunFor(0.1f);
  EXPECT_FALSE(Route().paused()) << "2 s after the first attack";
  EXPECT_FALSE(Flash());
  EXPECT_EQ(Route().speed, 2.0f) << "whatever it walked at before";
  // Lit by hand because the first resume has already put it out; only then can the second resume
  // be seen to do something.
  Object("Patrol/Soldier/MuzzleFlash").SetActive(true);
  RunFor(1.0f);
  EXPECT_FALSE(Flash()) << "the second attack's resume hides it again at 3 s";
  EXPECT_FALSE(Route().paused());
}

TEST_F(EnemyAiTest, AnAttackWaitsOnGameTime) {
  Soldier().Attack();
  // At scale 0 the next 3 s add nothing to the wait, so the full two seconds are still to run once
  // the scale is back at 1.
  engine::Time::SetTimeScale(0.0f);
  RunFor(3.0f);
  EXPECT_TRUE(Route().paused());
  engine::Time::SetTimeScale(1.0f);
  RunFor(2.05f);
  EXPECT_FALSE(Route().paused());
}

// Each pass checks one push rule on a fresh level: first the plain death, then the death by
// explosion.
TEST_F(EnemyAiTest, DeathCountsOnceDropsTheArrowsAndPushesTheRagdollByItsRule) {
  for (const bool explosionCheck : {false, true}) {
    // One arrow is active and one is not, so the drop has to reach inactive children as well.
    Add(R"({"name": "ArrowA", "components": [{"type": "Arrow"}, {"type": "Rigidbody", "isKinematic": true},
             {"type": "BoxCollider", "isTrigger": true, "size": [0.02, 0.02, 0.6]}]},
           {"name": "ArrowB", "active": false, "components": [{"type": "Arrow"}, {"type": "Rigidbody", "isKinematic": true},
             {"type": "BoxCollider", "isTrigger": true, "size": [0.02, 0.02, 0.6]}]})");
    engine::GameObject& soldierObject = Object("Patrol/Soldier");
    for (const char* name : {"ArrowA", "ArrowB"}) Object(name).SetParent(&soldierObject);
    Soldier().explosionCheck = explosionCheck;
    // Level with the player, a little aside.
    Object("Player").transform.SetPosition({3.0f, 0.0f, 10.0f});
    // Taken before the death, because the pushes are worked out from where the soldier stood. With
    // him near x 0 and the player at x 3, the plain push points along negative x.
    const Vector3 soldier = soldierObject.transform.position();
    const int kills = Constants::killCounter;
    // The reference serves until the next frame: the soldier is removed only then, so his fields
    // can still be read after Die.
    EnemyAi& ai = Soldier();
    ai.Die();
    ai.Die();
    EXPECT_EQ(Constants::killCounter, kills + 1) << "a soldier dies once";
    EXPECT_EQ(TextOf("Canvas/tallyKilled"), "0") << "the tally waits for its next refresh";
    for (const char* name : {"ArrowA", "ArrowB"}) {
      engine::GameObject* arrow = engine.world().FindByPath(name);
      ASSERT_NE(arrow, nullptr) << name << " dropped loose at the root";
      EXPECT_EQ(arrow->tag, "Usable");
      EXPECT_TRUE(arrow->GetComponent<fps::Arrow>()->falling);
    }
    engine::GameObject* ragdoll = ai.dead.Get();
    ASSERT_NE(ragdoll, nullptr);
    const Vector3 player = Object("Player").transform.position();
    for (physics::Rigidbody* body : ragdoll->GetComponentsInChildren<physics::Rigidbody>()) {
      // The ragdoll starts at rest, so velocity times mass gives the impulse each body received,
      // whatever its weight.
      const Vector3 change = body->velocity() * body->mass;
      const std::string& name = body->gameObject().name;
      if (!explosionCheck) {
        // Only the chest is pushed, with an impulse of 10 straight away from the player; the other
        // bodies must stay at rest.
        const Vector3 expected = name == "Chest" ? glm::normalize(soldier - player) * 10.0f : Vector3(0.0f);
        EXPECT_NEAR(glm::distance(change, expected), 0.0f, 1e-3f) << name;
        continue;
      }
      // The push starts 2.5 m below the player. From x 3 that gives roughly (-3, 2.5, 0), or
      // (-0.77, 0.64, 0) at length 1, which is why every body must also rise.
      const Vector3 away = glm::normalize(soldier - (player + Vector3(0.0f, -2.5f, 0.0f)));
      EXPECT_NEAR(glm::dot(glm::normalize(change), away), 1.0f, 1e-4f) << name << ": away from below the player";
      EXPECT_GE(glm::length(change), 4.5f - 1e-3f) << name;
      EXPECT_LE(glm::length(change), 7.5f + 1e-3f) << name;
      EXPECT_GT(change.y, 0.0f) << name << " flies up";
    }
    Frames(1);
    EXPECT_EQ(engine.world().FindByPath("Patrol/Soldier"), nullptr);
    // The old level has to be gone before SetUp adds another, or the paths would match objects of
    // both.
    engine.world().DestroyScene();
    Frames(1);
    SetUp();
  }
}

TEST_F(EnemyAiTest, TheSoldierAttacksWhenHeSeesThePlayerNotThroughAWall) {
  // The wall stands at z 5, halfway between the player at the origin and the soldier at z 10.
  engine::GameObject& wall = Add(R"({"name": "Wall", "transform": {"position": [0, 1.5, 5]},
      "components": [{"type": "BoxCollider", "size": [6, 3, 0.4]}]})");
  Frames(1);
  EXPECT_FALSE(Get<EnemySight>("Patrol/Soldier").SeesPlayer());
  engine::Destroy(&wall);
  Frames(1);
  EXPECT_TRUE(Get<EnemySight>("Patrol/Soldier").SeesPlayer());
  // Asking SeesPlayer is only a query: the soldier saw the player and still did not attack.
  EXPECT_FALSE(Route().paused());

  // With an interval of 0.2 s this second soldier looks on his own within the 0.25 s run below, so
  // sight, attack and halt are tested as one chain.
  Add(R"({"prefab": "patrol_soldier", "name": "Lookout", "transform": {"position": [4, 0, 10]},
          "overrides": {"soldier": {"EnemySight": {"interval": 0.2}}}})");
  RunFor(0.25f);
  EXPECT_TRUE(Get<path::PathFollower>("Lookout/Soldier").paused()) << "it looked, saw and fired";
  EXPECT_TRUE(Active("Lookout/Soldier/MuzzleFlash"));
}

}  // namespace
