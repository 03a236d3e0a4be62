// The game's hooks end to end, in the shipped Desert scene with the framework's own player,
// body, camera and weapons: the health bonus and its reports, death into the failed level,
// the grenade count and grenades picked up, automatic fire over a head, also while paused and
// never with grenades, and over a car prop until its first hit has counted it, the fired flag,
// the scope left on reload and held up by the aim button; and the underwater sound in the test
// range's pool.
#include <gtest/gtest.h>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/missions/WeaponAdjustment.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WaterVolume.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/support/Paths.h"
#include "tests/support/TestEngine.h"

namespace {

enum Rack { knife = 0, pistol = 1, smg = 2, sniper = 6, grenades = 7 };

class CampaignHooksTest : public ::testing::Test {
 protected:
  // Desert level 1 with the pistol, the SMG and the sniper rifle owned and `grenadesStored`
  // grenades, past its objective dialogue, the pistol drawn and ready.
  void Play(int grenadesStored = 3) {
    Constants::SetMode("Desert");
    Constants::SetLevelIndex(0);
    Constants::levelSelected = Constants::desertLevelSelected = 0;
    for (int gun : {0, 1, 5}) {
      Constants::SetGunStatus(gun, 1);
      Constants::SetWeaponStats(gun, 30, 60, 50);
    }
    Constants::SetGrenadeAmount(grenadesStored);
    engine->scenes().LoadSceneNow("Map1", engine.world());
    engine.Frames(1);
    engine.world().FindByPath("Canvas/ObjectiveDialogue")->SetActive(false);
    vitals = engine.world().FindByPath("Player")->GetComponent<fps::PlayerVitals>();
    rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
    ASSERT_TRUE(vitals && rack);
    Draw(pistol);
  }

  void Draw(int position) {
    rack->SelectWeapon(position);
    for (int frame = 0; frame < 240 && (rack->currentWeapon() != position || Unit(position).busy()); ++frame) {
      engine.Frames(1);
    }
    ASSERT_EQ(rack->currentWeapon(), position);
  }
  fps::WeaponUnit& Unit(int position) { return *rack->UnitAt(position); }

  // A man-sized body on the soldiers' layer, straight ahead of the view: tagged "Flesh", since
  // the head-shot rule makes a "Head" an ordinary collider after the first shot that hits it,
  // and tall, since the shots' kick climbs the view a degree or two and it stays in sight.
  void BodyAhead(float distance = 8.0f) {
    Ahead(R"({"name": "Body", "tag": "Flesh", "layer": 13, "components": [{"type": "BoxCollider", "size": [0.6, 1.8, 0.6]}]})",
          distance);
  }
  // An object of scene text `distance` metres ahead of the view, on the ground below it when
  // `grounded`, turned across the view.
  void Ahead(const std::string& object, float distance, bool grounded = false) {
    const engine::Transform& view = engine.world().FindByPath("Main Camera")->transform;
    engine::BuiltScene built =
        engine::BuildScene(engine::Json::parse(R"({"objects": [)" + object + "]}"), "ahead", {}, ContentDir() / "prefabs");
    engine::Vector3 at = view.position() + view.forward() * distance;
    if (grounded) at.y = engine.world().FindByPath("Player")->transform.position().y;
    built.roots.front()->transform.SetPosition(at);
    built.roots.front()->transform.SetEulerAngles({0.0f, view.eulerAngles().y + 90.0f, 0.0f});
    engine.world().Adopt(std::move(built.objects), built.roots);
    engine.Frames(1);
  }

  std::string Shown(const std::string& path) {
    return engine.world().FindByPath(path)->GetComponentInChildren<engine::Text>(true)->text;
  }
  float HealthBar() {
    return engine.world().FindByPath("Canvas/Health/PlayerExtraHealthBar")->GetComponent<engine::Slider>()->value();
  }
  // Whether a fire operation ran in each of `frames` frames.
  int FramesWithAFireOperation(int frames) {
    int fired = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Constants::fired = false;
      engine.Frames(1);
      fired += Constants::fired ? 1 : 0;
    }
    return fired;
  }

  testing_support::TestEngine engine;
  fps::PlayerVitals* vitals = nullptr;
  fps::WeaponRack* rack = nullptr;
};

}  // namespace

TEST_F(CampaignHooksTest, ThePlayerStartsAt150AndTheBarFollowsDamageAndHealing) {
  Play();
  EXPECT_EQ(vitals->hitPoints, 150.0f);
  EXPECT_EQ(vitals->maximumHitPoints, 100.0f);
  EXPECT_EQ(HealthBar(), 150.0f);
  vitals->ApplyDamage(12.7f);
  EXPECT_NEAR(vitals->hitPoints, 137.3f, 1e-4f);
  EXPECT_EQ(HealthBar(), 137.0f);
  vitals->HealPlayer(30.0f);
  EXPECT_EQ(vitals->hitPoints, 100.0f);
  EXPECT_EQ(HealthBar(), 100.0f);
}

TEST_F(CampaignHooksTest, DeathHidesTheControlsAndOpensTheFailedLevelTwoSecondsLater) {
  Play();
  vitals->ApplyDamage(500.0f);
  engine.Frames(1);
  EXPECT_FALSE(engine.world().FindByPath("Canvas/PlayerControls")->activeInHierarchy());
  EXPECT_FALSE(engine.world().FindByPath("Player")->activeSelf());
  engine.RunFor(1.9f);
  EXPECT_FALSE(engine.world().FindByPath("Canvas/LevelFailPanel")->activeInHierarchy());
  engine.RunFor(0.2f);
  EXPECT_TRUE(engine.world().FindByPath("Canvas/LevelFailPanel")->activeInHierarchy());
}

TEST_F(CampaignHooksTest, ThrowingTheLastGrenadeCountsItDropsTheSlotAndSwitchesAway) {
  Play(1);
  EXPECT_EQ(Shown("Canvas/PlayerControls/hideControlsOnAim/GrenadeButton/grenadesLeftText"), "1");
  Draw(grenades);
  EXPECT_FALSE(InputControl::instance->autoShoot) << "grenades in hand switch automatic fire off";
  Unit(grenades).Fire();
  EXPECT_EQ(Shown("Canvas/PlayerControls/hideControlsOnAim/GrenadeButton/grenadesLeftText"), "0");
  EXPECT_EQ(Constants::GetGrenadeAmount(), 0);
  EXPECT_FALSE(Unit(grenades).haveWeapon);
  engine.RunFor(0.5f);
  EXPECT_NE(rack->currentWeapon(), static_cast<int>(grenades)) << "the rack moved on to the next weapon";
  EXPECT_EQ(InputControl::instance->mouseWheel, 1.0f);
  engine.RunFor(0.6f);
  EXPECT_EQ(InputControl::instance->mouseWheel, 0.0f);
}

TEST_F(CampaignHooksTest, GrenadesPickedUpShowOnTheHudAtOnceAndAreStoredWithTheNextThrow) {
  const std::string count = "Canvas/PlayerControls/hideControlsOnAim/GrenadeButton/grenadesLeftText";
  Play(1);
  Unit(grenades).GiveAmmo(2);
  EXPECT_EQ(Shown(count), "3");
  EXPECT_EQ(Constants::GetGrenadeAmount(), 1) << "a pickup alone stores nothing";
  Unit(pistol).GiveAmmo(12);
  EXPECT_EQ(Shown(count), "3") << "rounds for a gun leave the grenade count alone";
  Draw(grenades);
  Unit(grenades).Fire();
  EXPECT_EQ(Shown(count), "2");
  EXPECT_EQ(Constants::GetGrenadeAmount(), 2);
}

TEST_F(CampaignHooksTest, AutomaticFireRunsEveryFrameOverATargetAlsoWhilePausedButNeverWithGrenades) {
  Play();
  BodyAhead();
  ASSERT_TRUE(InputControl::instance->autoShoot);
  const int rounds = Unit(pistol).bulletsLeft;
  EXPECT_EQ(FramesWithAFireOperation(30), 30);
  EXPECT_LT(Unit(pistol).bulletsLeft, rounds) << "the pistol shot at the target on its own";

  GameManager::instance->OnPauseButtonClick();
  const int pausedRounds = Unit(pistol).bulletsLeft;
  EXPECT_EQ(FramesWithAFireOperation(10), 10) << "the aim ray runs while time stands still";
  EXPECT_EQ(Unit(pistol).bulletsLeft, pausedRounds) << "but the paused weapon shoots nothing";
  GameManager::instance->OnResumeButtonClick();

  Draw(grenades);
  InputControl::instance->autoShoot = true;  // even with automatic fire forced on
  const int left = Unit(grenades).ammo;
  EXPECT_EQ(FramesWithAFireOperation(30), 0);
  EXPECT_EQ(Unit(grenades).ammo, left);
}

TEST_F(CampaignHooksTest, AutomaticFireTakesACarPropForATargetUntilItsFirstHitHasCountedIt) {
  Play();
  const int kills = Constants::killCounter;
  const int rounds = Unit(pistol).bulletsLeft;
  Ahead(R"({"prefab": "vehicle", "name": "Car"})", 4.0f, true);
  engine.Frames(10);
  EXPECT_LT(Unit(pistol).bulletsLeft, rounds) << "the car's own collider carries its tag";
  EXPECT_EQ(Constants::killCounter, kills + 1);
  EXPECT_EQ(FramesWithAFireOperation(30), 0) << "counted, it is no longer a target";
}

TEST_F(CampaignHooksTest, AWeaponsFirstStartClearsTheFiredFlag) {
  Play();
  Unit(pistol).Fire();
  EXPECT_TRUE(Constants::fired);
  Draw(smg);  // drawn for the first time: its start runs
  EXPECT_FALSE(Constants::fired);
  Draw(pistol);  // started before: the flag stays as it is
  Unit(pistol).Fire();
  Draw(smg);
  EXPECT_TRUE(Constants::fired);
}

TEST_F(CampaignHooksTest, AReloadLeavesTheScopeEvenWhenItIsRefused) {
  Play();
  Draw(sniper);
  ASSERT_NE(WeaponAdjustment::instance, nullptr);
  ASSERT_TRUE(WeaponAdjustment::instance->sniperIsActive);
  GameManager::instance->SniperSensitivityController(0);
  ASSERT_TRUE(WeaponAdjustment::instance->sniperAimIsActive);
  EXPECT_EQ(SmoothMouseLook::instance->XSensitivity, 0.03f);
  EXPECT_FALSE(engine.world().FindByPath("Canvas/PlayerControls/hideControlsOnAim")->activeSelf());
  ASSERT_EQ(Unit(sniper).bulletsLeft, Unit(sniper).bulletsPerClip) << "a full magazine: the reload is refused";
  Unit(sniper).Reload();
  EXPECT_FALSE(Unit(sniper).reloading());
  EXPECT_FALSE(WeaponAdjustment::instance->sniperAimIsActive);
  EXPECT_NEAR(SmoothMouseLook::instance->XSensitivity, 0.3f, 1e-6f);
  EXPECT_TRUE(engine.world().FindByPath("Canvas/PlayerControls/hideControlsOnAim")->activeSelf());
}

// The HUD's aim button (held by a finger, the pad's left trigger or a key) puts the sniper
// rifle's scope up until it is let go; drawing another gun meanwhile leaves the scope too.
TEST_F(CampaignHooksTest, HoldingAimWithTheSniperRifleKeepsItsScopeUpUntilLetGoOrPutAway) {
  Play();
  auto& aim = *engine.world().FindByPath("Canvas/PlayerControls/AimButton")->GetComponent<engine::Button>();
  const auto scoped = [&] {
    const bool controlsHidden = !engine.world().FindByPath("Canvas/PlayerControls/hideControlsOnAim")->activeSelf();
    const float look = SmoothMouseLook::instance->XSensitivity;
    EXPECT_EQ(controlsHidden, look < 0.1f) << "the controls hide exactly while the look is slowed";
    return controlsHidden;
  };
  aim.OnPointerDown({});
  EXPECT_FALSE(scoped()) << "the pistol has no scope";
  aim.OnPointerUp({}, true);

  Draw(sniper);
  aim.OnPointerDown({});
  engine.Frames(2);
  EXPECT_TRUE(scoped());
  EXPECT_EQ(SmoothMouseLook::instance->XSensitivity, 0.03f);
  aim.OnPointerUp({}, true);
  EXPECT_FALSE(scoped());
  EXPECT_NEAR(SmoothMouseLook::instance->XSensitivity, 0.3f, 1e-6f);

  // A reload while aiming leaves the scope; letting go then does not put it back up.
  aim.OnPointerDown({});
  GameManager::instance->SniperSensitivityController(1);
  aim.OnPointerUp({}, true);
  EXPECT_FALSE(scoped());

  aim.OnPointerDown({});
  ASSERT_TRUE(scoped());
  Draw(pistol);
  EXPECT_FALSE(scoped()) << "the rifle put away with its scope up";
  aim.OnPointerUp({}, true);
  EXPECT_FALSE(scoped());

  // A level left with the scope up (restart from the pause panel while aiming) goes quietly.
  Draw(sniper);
  aim.OnPointerDown({});
  ASSERT_TRUE(scoped());
  engine.world().DestroyScene();
  engine.Frames(1);
}

TEST(UnderwaterSound, PlaysWhenTheViewGoesUnderOnlyWithTheSoundPreferenceAtExactlyOne) {
  for (const int soundPref : {1, 0, 2}) {
    SCOPED_TRACE(soundPref);
    testing_support::TestEngine engine;
    Constants::SetSoundPref(soundPref);
    engine->scenes().LoadSceneNow("TestRange", engine.world());
    engine.Frames(1);
    // Into the deep end of the range's pool: the view sinks below the surface.
    engine.world().FindByPath("Player")->GetComponent<fps::CharacterMotor>()->Teleport({18.0f, -3.0f, 4.0f});
    engine.Frames(10);
    engine::GameObject* water = engine.world().FindByPath("Water");
    ASSERT_TRUE(water->GetComponent<fps::WaterVolume>()->underwater());
    EXPECT_EQ(water->GetComponent<engine::AudioSource>()->isClipPlaying(), soundPref == 1);
  }
}
