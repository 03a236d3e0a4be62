// The kill and hit rules in the framework's slots: the kill count with its pre-test, the shot
// rules on the non-player-character layer (camera, truck, mine, path walker), the final shot
// and its kill cam, the head-shot rule, the car prop and the blasts, and the freeze flag.
#include <tuple>

#include "game/missions/EnemyAi.h"
#include "game/missions/FinalShot.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/NpcHooks.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "tests/missions/MissionFixture.h"

namespace {

using engine::Vector3;

// Each test builds its level first, then sets the counters and flags it needs, and acts through
// the weapon, a health component or a prop. The kill count, the tally on the canvas and the
// completion dialogue show which rule ran.
class KillRulesTest : public mission_test::MissionTest {
 protected:
  // The level with its last enemy still to kill.
  void LastEnemy(const std::string& campaign) {
    BuildMission(campaign);
    // Set after the build, and one short of the total, so that a single kill completes the count.
    Constants::killCounter = Constants::totalEnemies - 1;
  }
  // One ray of a pistol shot (the first, unless `secondRay`) reaching the collider of the object.
  void Shoot(const std::string& path, bool secondRay = false) {
    engine::GameObject& object = Object(path);
    engine::Collider* collider = object.GetComponent<engine::Collider>();
    // A failed ASSERT returns from Shoot only; the test goes on without the shot having been
    // fired.
    ASSERT_NE(collider, nullptr) << path;
    // The middle of the bounds: with x from 2 to 4, half of each adds up to 3.
    const Vector3 point = collider->bounds().min * 0.5f + collider->bounds().max * 0.5f;
    // The hit is put together by hand and given straight to the weapon, so aim and cover play no
    // part. A shot "through cover" is expressed by secondRay alone.
    physics::RaycastHit hit{collider, &object, collider->attachedRigidbody(), point, {0, 0, -1}, 5.0f};
    Weapon(1).HitObject(hit, Vector3(0.0f, 0.0f, 1.0f), secondRay);
  }
  // The long interval keeps the soldier from looking and attacking by himself. No frame is run
  // here, so the callers step one before they use him. The soldier proper is the child at
  // name/Soldier.
  void PatrolAt(const std::string& name, const Vector3& at) {
    Add(R"({"prefab": "patrol_soldier", "name": ")" + name + R"(", "transform": {"position": [)" +
        std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
        R"(]}, "overrides": {"soldier": {"EnemySight": {"interval": 1000}}}})");
  }
  // Not a plain query: it runs the level for 1.6 s so that a requested check can open the
  // dialogue. Soldiers killed before the call are removed during it, so anything to be read from
  // them must be read first.
  bool LevelCompletes() {
    RunFor(1.6f);
    return Active("Canvas/objectiveCompletedDialogue");
  }
};

TEST_F(KillRulesTest, AFrameworkSoldiersDeathCountsAndAsksForTheCheckOnlyWhenItCompletesTheMission) {
  // The rows differ by campaign: an open prisoner holds the desert level back, while trucks count
  // in the city and are ignored in the desert.
  const std::tuple<const char*, bool, bool, bool> table[] = {
      // campaign, a prisoner still to rescue, trucks still to destroy, the level completes
      {"Desert", false, false, true}, {"Desert", true, false, false}, {"Desert", false, true, true},
      {"City", false, false, true}, {"City", false, true, false}};
  for (const auto& [campaign, prisoner, cargo, completes] : table) {
    LastEnemy(campaign);
    // A row only ever clears these flags, so it relies on the build in LastEnemy to set them again
    // after the row before.
    if (prisoner) Constants::prisonersClear = false;
    if (cargo) Constants::cargoCleared = false;
    Add(R"({"prefab": "target_soldier", "name": "Guard", "transform": {"position": [0, 0, 8]}})");
    Get<fps::CharacterHealth>("Guard").ApplyDamage(500.0f, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
    EXPECT_EQ(Constants::killCounter, Constants::totalEnemies);
    EXPECT_EQ(TextOf("Canvas/tallyKilled"), std::to_string(Constants::totalEnemies));
    EXPECT_EQ(LevelCompletes(), completes) << campaign << " prisoner " << prisoner << " cargo " << cargo;
    // Without this the next row's Guard would stand beside the old one under the same path.
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(KillRulesTest, AnotherCampaignTextCountsNoFrameworkKill) {
  // The campaign name differs from "Desert" only in its first letter. The comparison minds case,
  // so the death that would count there leaves the counter at 0.
  BuildMission("desert");
  Add(R"({"prefab": "target_soldier", "name": "Guard", "transform": {"position": [0, 0, 8]}})");
  Get<fps::CharacterHealth>("Guard").ApplyDamage(500.0f, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
  EXPECT_EQ(Constants::killCounter, 0);
}

TEST_F(KillRulesTest, AnyHitKillsAPathWalkerAndTheLastOneStillEndsTheLevel) {
  for (const bool last : {false, true}) {
    BuildMission("Desert");
    // The first pass goes from two short to one short and must leave the level open; the second
    // reaches the total and must complete it.
    Constants::killCounter = Constants::totalEnemies - (last ? 1 : 2);
    PatrolAt("Patrol", {0, 0, 10});
    Frames(1);
    // Kept as a pointer and read before the next frame, while the dead soldier still exists;
    // LevelCompletes below runs the frames that remove him.
    EnemyAi* soldier = &Get<EnemyAi>("Patrol/Soldier");
    Shoot("Patrol/Soldier");
    EXPECT_EQ(Constants::killCounter, Constants::totalEnemies - (last ? 0 : 1));
    EXPECT_FALSE(soldier->enabled());
    EXPECT_TRUE(soldier->isDead());
    EXPECT_EQ(TextOf("Canvas/tallyKilled"), std::to_string(Constants::killCounter)) << "the tally catches up at once";
    EXPECT_EQ(LevelCompletes(), last) << "the last kill asks for the check";
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(KillRulesTest, PelletsHittingOnePathWalkerInOneFrameCountOneKill) {
  BuildMission("Desert");
  Constants::killCounter = Constants::totalEnemies - 1;
  PatrolAt("Patrol", {0, 0, 10});
  Frames(1);
  // Pellets 0, 2 and 4 hit the body, 1, 3 and 5 the head, with no frame between them. The soldier
  // is therefore still there for all six, and the rules themselves must refuse the repeats.
  for (int pellet = 0; pellet < 6; ++pellet) Shoot(pellet % 2 ? "Patrol/Soldier/Head" : "Patrol/Soldier");
  EXPECT_EQ(Constants::killCounter, Constants::totalEnemies) << "not past the total, which would keep the level open";
  EXPECT_EQ(Constants::headShotCounter, 1) << "one head";
  EXPECT_TRUE(LevelCompletes());
}

// Sets up what the final shot needs: the city campaign with one enemy left, a bullet template and
// a muzzle on the weapon, and a main camera to hand the view over and take it back.
class FinalShotTest : public KillRulesTest {
 protected:
  void SetUp() override {
    LastEnemy("City");
    Add(R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "Camera"}]},
           {"prefab": "final_shot", "name": "FinalShotTemplate"},
           {"name": "Muzzle", "transform": {"position": [0.1, 1.45, 0.6]}})");
    PatrolAt("Patrol", {0, 0, 12});
    Frames(1);
    // The weapon gets plain pointers to scene objects, so both must have been added before this.
    Weapon(1).bulletTemplate = &Object("FinalShotTemplate");
    Weapon(1).bulletPos = &Object("Muzzle");
  }
  engine::Camera& PlayerView() { return Get<engine::Camera>("Main Camera"); }
  // Null while no bullet exists. The suffix keeps the spawned copy apart from the template, which
  // stays in the scene.
  engine::GameObject* Bullet() { return engine.world().FindByPath("FinalShotTemplate(Clone)"); }
};

TEST_F(FinalShotTest, TheLastCitySoldierFreezesForTheFinalShotWhichKillsHimInSlowMotionAndEndsTheLevel) {
  const int kills = Constants::killCounter;
  Shoot("Patrol/Soldier");
  // The hit only freezes him; the kill is counted when the bullet arrives, so the counter must not
  // move yet.
  EXPECT_EQ(Constants::killCounter, kills) << "frozen, not counted";
  EXPECT_TRUE(Get<path::PathFollower>("Patrol/Soldier").stopped());
  EXPECT_FALSE(Get<EnemyAi>("Patrol/Soldier").enabled());
  EXPECT_TRUE(Get<engine::Animator>("Patrol/Soldier").stopped()) << "a body hit stops the animator on him or below";
  EXPECT_TRUE(Constants::headShotDetect);
  EXPECT_TRUE(fps::npcHooks().frozen()) << "the framework's soldiers hold still and hold their fire";
  ASSERT_NE(Bullet(), nullptr);
  // Read before any frame has run, while the bullet is still where it was spawned.
  EXPECT_EQ(Bullet()->transform.position(), Object("Muzzle").transform.position());

  // The time scale and the cameras are checked only after the new bullet has had a frame to take
  // them over.
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Get<FinalShot>("FinalShotTemplate(Clone)").slowMotion);
  EXPECT_FALSE(PlayerView().enabled()) << "the view rides with the bullet";
  EXPECT_EQ(engine::Camera::Main(engine.world()), Get<FinalShot>("FinalShotTemplate(Clone)").view.Get());
  // Compares distances rather than positions, so the test holds for any speed that brings the
  // bullet closer.
  const float before = glm::distance(Bullet()->transform.position(), Object("Patrol/Soldier").transform.position());
  RunFor(0.5f);
  EXPECT_LT(glm::distance(Bullet()->transform.position(), Object("Patrol/Soldier").transform.position()), before);
  Shoot("Patrol/Soldier");
  // The extra bullet needs this frame to remove itself, which leaves the first one as the only
  // FinalShot.
  Frames(1);
  EXPECT_EQ(engine.world().FindObjectsOfType<FinalShot>().size(), 1u) << "a second final shot discards itself";

  RunFor(1.0f);
  EXPECT_EQ(Constants::killCounter, kills + 1) << "the bullet arrived: the soldier fell";
  EXPECT_EQ(engine.world().FindByPath("Patrol/Soldier"), nullptr);
  EXPECT_EQ(TextOf("Canvas/tallyKilled"), std::to_string(Constants::totalEnemies));
  // Leaves time for the kill cam to end, which restores the time scale and the player's camera,
  // and for the completion dialogue to open.
  RunFor(1.6f);
  EXPECT_TRUE(PlayerView().enabled()) << "back to the player";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Bullet(), nullptr);
  EXPECT_TRUE(Active("Canvas/objectiveCompletedDialogue")) << "the final kill asked for the check";
}

TEST_F(FinalShotTest, APauseDuringTheKillCamStopsItAndTheResumeGoesBackIntoSlowMotion) {
  // The head counts at once, although the kill has to wait for the bullet.
  Shoot("Patrol/Soldier/Head");
  EXPECT_EQ(Constants::headShotCounter, 1);
  EXPECT_TRUE(Get<engine::Animator>("Patrol/Soldier").stopped()) << "a head hit stops the animator above it";
  RunFor(0.3f);
  Manager().OnPauseButtonClick();
  const Vector3 paused = Bullet()->transform.position();
  RunFor(3.0f);
  // The kill cam sets the time scale itself, so this checks that it does not write its slow motion
  // over the pause. The bullet must not drift either, hence the exact comparison of positions.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Bullet()->transform.position(), paused);
  Manager().OnResumeButtonClick();
  // The bullet needs a frame after the resume to set its slow motion again.
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Get<FinalShot>("FinalShotTemplate(Clone)").slowMotion);
  // The interrupted shot must still run to its end: the kill counted, normal speed and the
  // player's view restored.
  RunFor(3.0f);
  EXPECT_EQ(Constants::killCounter, Constants::totalEnemies);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(PlayerView().enabled());
}

TEST_F(FinalShotTest, TheSameShotInTheDesertKillsTheLastSoldierAtOnce) {
  // Only the mode changes; the template, the muzzle and the last enemy remain from SetUp. The
  // campaign alone therefore decides between a final shot and a plain kill.
  Constants::SetMode("Desert");
  Shoot("Patrol/Soldier");
  EXPECT_EQ(Constants::killCounter, Constants::totalEnemies);
  EXPECT_EQ(Bullet(), nullptr);
  EXPECT_FALSE(Constants::headShotDetect);
}

TEST_F(FinalShotTest, WithoutABulletTemplateTheLastSoldierFallsAtOnce) {
  // The campaign is still the city, so the final shot is due but has nothing to spawn. The kill
  // then has to happen directly, or the level could not be completed.
  Weapon(1).bulletTemplate = nullptr;
  engine::LogCapture log;
  Shoot("Patrol/Soldier");
  EXPECT_EQ(Constants::killCounter, Constants::totalEnemies);
  EXPECT_TRUE(log.Contains("has no bulletTemplate"));
  EXPECT_TRUE(LevelCompletes());
}

TEST_F(KillRulesTest, AHeadShotCountsOnceOnAFirstRayAndFinishesAFrameworkSoldier) {
  BuildMission("Desert");
  Add(R"({"prefab": "target_soldier", "name": "Guard", "transform": {"position": [0, 0, 8]}},
         {"prefab": "target_soldier", "name": "Behind", "transform": {"position": [0, 0, 12]}})");
  // The true marks a second ray. It must neither count nor use up the head, whose tag stays as it
  // was.
  Shoot("Behind/Head", true);
  EXPECT_EQ(Constants::headShotCounter, 0) << "no head shot through cover";
  EXPECT_EQ(Object("Behind/Head").tag, "Head");
  Shoot("Guard/Head");
  EXPECT_EQ(Constants::headShotCounter, 1);
  EXPECT_TRUE(Active("Canvas/headShotImage"));
  EXPECT_TRUE(Get<fps::CharacterHealth>("Guard").dead()) << "1000 damage";
  // The head shot kills through the health component, and that death does the counting. A count of
  // 2 would mean the head-shot rule had added one of its own.
  EXPECT_EQ(Constants::killCounter, 1) << "counted by the death";
  Shoot("Guard/Head");
  EXPECT_EQ(Constants::headShotCounter, 1) << "each head counts once";
}

TEST_F(KillRulesTest, AShotWrecksACameraOrATruckOnceAndDisarmsAMinesTag) {
  BuildMission("City");
  Add(R"({"prefab": "security_camera", "name": "Cam", "transform": {"position": [0, 3, 20]}},
         {"prefab": "cargo_truck", "name": "Truck", "transform": {"position": [8, 0, 20]}},
         {"prefab": "mine", "name": "Mine", "transform": {"position": [-4, 0, 8]}})");
  // With two trucks expected, wrecking one leaves the cargo goal open.
  Constants::totalCargo = 2;
  Constants::cargoCleared = false;
  Manager().sirenSound->SetActive(true);
  Shoot("Cam/Camera");
  EXPECT_TRUE(Active("Cam/Camera/Wreck"));
  EXPECT_FALSE(Active("Siren"));
  // Switched on again by hand: if the second shot still ran the camera's rule, the siren would
  // fall silent once more.
  Manager().sirenSound->SetActive(true);
  Shoot("Cam/Camera");
  EXPECT_TRUE(Active("Siren")) << "later shots do nothing of the game's";
  // Two shots at one truck must add one to the count, not two.
  for (int shot = 0; shot < 2; ++shot) Shoot("Truck");
  EXPECT_EQ(Constants::cargoDestroyed, 1);
  EXPECT_TRUE(Active("Truck/Wreck"));
  Shoot("Mine/Intact");
  EXPECT_EQ(Object("Mine/Intact").tag, "Untagged");
}

TEST_F(KillRulesTest, AGrenadeBlastKillsEveryPathWalkerItReachesAndSparesThemTheFrameworksDamage) {
  BuildMission("Desert");
  // Two short of the total, so the level completes only if both walkers are counted.
  Constants::killCounter = Constants::totalEnemies - 2;
  PatrolAt("A", {-1, 0, 10});
  PatrolAt("B", {1, 0, 10});
  Frames(1);
  // Gives one walker something the framework could damage; without a health component the check
  // below would prove nothing.
  auto* health = Object("A/Soldier").AddComponent<fps::CharacterHealth>();
  // The walkers stand about 1.4 m from the grenade, well within its radius of 6, so a blast of 200
  // would be felt if it were applied.
  Add(R"({"name": "Grenade", "transform": {"position": [0, 0.2, 9]}, "components": [
           {"type": "ExplosiveProp", "blastRadius": 6, "blastDamage": 200}]})");
  engine::LogCapture log;
  Get<fps::ExplosiveProp>("Grenade").Detonate();
  EXPECT_EQ(Constants::killCounter, Constants::totalEnemies) << "two kills";
  // Read before any frame runs, because the component goes when the dead walker is removed.
  EXPECT_EQ(health->hitPoints, 100.0f) << "no framework damage to a path walker";
  EXPECT_TRUE(log.Contains("COLLIDERS: A/Soldier (CapsuleCollider)"));
  EXPECT_EQ(TextOf("Canvas/tallyKilled"), std::to_string(Constants::totalEnemies));
  EXPECT_TRUE(LevelCompletes()) << "the blast's last kill asked for the check";
}

TEST_F(KillRulesTest, ACarPropCountsOneKillAtItsFirstDamage) {
  BuildMission("Desert");
  Add(R"({"prefab": "vehicle", "name": "Jeep", "transform": {"position": [0, 0, 20]}})");
  engine::LogCapture log;
  // Even 10 damage counts the kill; the prop does not have to blow up for it.
  Get<fps::ExplosiveProp>("Jeep").ApplyDamage(10.0f);
  EXPECT_EQ(Constants::killCounter, 1);
  EXPECT_TRUE(log.Contains("HO RHI HAI............"));
  EXPECT_EQ(TextOf("Canvas/tallyKilled"), "1");
  // This hit detonates the prop, and the counter must stay at 1: neither further damage nor the
  // explosion counts again.
  Get<fps::ExplosiveProp>("Jeep").ApplyDamage(500.0f);
  EXPECT_TRUE(Get<fps::ExplosiveProp>("Jeep").detonated());
  EXPECT_EQ(Constants::killCounter, 1) << "counted once";
}

}  // namespace
