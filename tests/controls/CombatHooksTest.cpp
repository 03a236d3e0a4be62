// The game's hooks in the framework's player and weapons, called through the framework's slots
// as the framework calls them, on the small level scene.
#include "game/controls/CombatHooks.h"
#include "game/controls/InputControl.h"
#include "game/storage/Constants.h"
#include "platform/engine/ui/Image.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"
#include "tests/session/LevelFixture.h"

namespace {

using level_test::LevelTest;

// The started, damaged and healed hooks are called by hand, so no framework damage or healing runs
// here. The test writes hitPoints itself and checks what the bar then shows. The 150 points at the
// start exceed the unchanged maximum of 100.
TEST_F(LevelTest, PlayerStartsWithTheBonusAndReportsDamageAndHealsTruncated) {
  Build("Desert");
  fps::PlayerVitals& vitals = *Object("Player").AddComponent<fps::PlayerVitals>();
  fps::PlayerVitals::hooks().started(vitals);
  EXPECT_EQ(vitals.hitPoints, 150.0f);
  EXPECT_EQ(vitals.maximumHitPoints, 100.0f);
  struct Step {
    float hitPointsAfter;  // what the framework left after its own change
    bool heal;
    const char* shown;
  };
  auto& bar = Get<engine::Slider>("Canvas/playerExtraHealthSlider");
  // The cast to int cuts towards zero, so 137.3 shows as 137 and -3.5 as -3, not -4. The bar
  // doesn't go below empty, which is why the expected value is raised to at least 0.
  for (const Step& s : {Step{137.3f, false, "137"}, Step{100.0f, true, "100"}, Step{-3.5f, false, "-3"}}) {
    vitals.hitPoints = s.hitPointsAfter;
    (s.heal ? fps::PlayerVitals::hooks().healed : fps::PlayerVitals::hooks().damaged)(vitals);
    EXPECT_EQ(bar.value(), std::max(0.0f, static_cast<float>(static_cast<int>(s.hitPointsAfter)))) << s.shown;
  }
}

TEST_F(LevelTest, DeathHidesTheControlsAndFailsTheLevel) {
  Build("Desert");
  fps::PlayerVitals& vitals = *Object("Player").AddComponent<fps::PlayerVitals>();
  fps::PlayerVitals::hooks().died(vitals);
  EXPECT_FALSE(Active("Canvas/PlayerControls"));
  // The failure dialogue follows death by two seconds of game time, so the run has to go just past
  // that.
  RunFor(2.1f);
  EXPECT_TRUE(Active("Canvas/levelFailDialogue"));
}

TEST_F(LevelTest, LastGrenadeReportsZeroThenDropsTheSlot) {
  Constants::SetGrenadeAmount(1);
  Build("Desert");
  fps::WeaponUnit& grenades = Weapon(7);
  // No grenade is really thrown: the ammo is set to what a throw of the last one would leave, and
  // then the hook is called.
  grenades.ammo = 0;
  fps::WeaponUnit::hooks().shotWithoutReload(grenades);
  EXPECT_EQ(TextOf("Canvas/grenadesLeftText"), "0");
  EXPECT_EQ(StoredInt(Constants::grenadeAmount), 0);
  EXPECT_FALSE(grenades.haveWeapon);
  EXPECT_EQ(InputControl::instance->mouseWheel, 1.0f);
  // One grenade left after a throw: counted, the slot stays.
  Constants::SetGrenadeAmount(3);
  // The first half took the slot away, so it's given back here; otherwise the last check couldn't
  // tell a kept slot from one already dropped.
  grenades.haveWeapon = true;
  grenades.ammo = 2;
  fps::WeaponUnit::hooks().shotWithoutReload(grenades);
  EXPECT_EQ(TextOf("Canvas/grenadesLeftText"), "2");
  EXPECT_TRUE(grenades.haveWeapon);
}

// One test covers both directions, and the order matters: the grenades switch automatic fire off
// first, so the gun's draw has something to switch back on.
TEST_F(LevelTest, DrawingGrenadesTurnsAutomaticFireOffAndAGunTurnsItOn) {
  Build("Desert");
  fps::WeaponUnit::hooks().drawn(Weapon(7));
  EXPECT_FALSE(InputControl::instance->autoShoot);
  EXPECT_TRUE(Active("Canvas/PlayerControls/hideControlsOnAim/rightFireButton"));
  fps::WeaponUnit::hooks().drawn(Weapon(2));
  EXPECT_TRUE(InputControl::instance->autoShoot);
}

// Both flags are static, shared by all weapons: weapon 1 sets fired and the start of weapon 3
// clears it. The head-shot flag is raised by hand first, so that its clearing can be seen.
TEST_F(LevelTest, FiredIsSetByEveryFireAndClearedByAWeaponsFirstStart) {
  Build("Desert");
  fps::WeaponUnit::hooks().firing(Weapon(1));
  EXPECT_TRUE(Constants::fired);
  Constants::headShotDetect = true;
  fps::WeaponUnit::hooks().starting(Weapon(3));
  EXPECT_FALSE(Constants::fired);
  EXPECT_FALSE(Constants::headShotDetect);
}

TEST_F(LevelTest, AimRayTurnsTheCrosshairRedOverATargetWithinAThousandMetres) {
  Build("Desert");
  engine::GameObject* camera = engine.world().CreateObject("Main Camera");
  camera->tag = "MainCamera";
  engine::GameObject* crosshair = engine.world().CreateObject("Crosshair(Clone)");
  auto* reticle = crosshair->AddComponent<engine::Image>();
  fps::WeaponUnit& gun = Weapon(1);
  // The crosshair must be in the world before this call, because the hook looks it up and keeps it
  // in gun.crossHair.
  fps::WeaponUnit::hooks().started(gun);
  ASSERT_EQ(gun.crossHair.Get(), crosshair);
  struct Case {
    const char* tag;
    float distance;
    bool red;
  };
  // The tag decides the colour, while distance decides whether there is a hit: the untagged box at
  // 20 is recorded in hitEnemy but leaves the crosshair alone. The boxes are 1 deep, so the one at
  // 999 has its near face at 998.5, within reach, and the one at 1005 begins at 1004.5, beyond it.
  for (const Case& c : {Case{"Head", 20.0f, true}, Case{"Untagged", 20.0f, false}, Case{"Car", 999.0f, true},
                        Case{"Flesh", 1005.0f, false}}) {
    engine::GameObject* target = engine.world().CreateObject("Target");
    target->tag = c.tag;
    target->transform.localPosition = {0.0f, 0.0f, c.distance};
    target->AddComponent<physics::BoxCollider>()->size = {4.0f, 4.0f, 1.0f};
    Frames(1);
    // Back to white before each case, so that red left by the case before can't count as a result.
    reticle->color = {1, 1, 1, 1};
    combat_hooks::Aim(gun);
    EXPECT_EQ(reticle->color == (engine::Color{1, 0, 0, 1}), c.red) << c.tag << " at " << c.distance;
    EXPECT_EQ(gun.hitEnemy.has_value(), c.distance < 1000.0f) << c.tag;
    // The target has to be gone before the next one is placed, or the box at 20 would stand in the
    // ray's way to those farther off.
    engine.world().Destroy(target);
    Frames(1);
  }
}

}  // namespace
