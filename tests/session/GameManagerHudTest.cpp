// Level start and the HUD services of the level manager, on a small level scene.
#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/missions/WeaponAdjustment.h"
#include "game/session/headShotEffect.h"
#include "game/storage/Constants.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/session/LevelFixture.h"

namespace {

using level_test::LevelTest;

// Store writes come before Build, because Build runs the first frame and the level reads its guns
// then. A gun's rack position is its store index plus one, so gun 3 is checked at Weapon(4), and
// the grenades sit at position 7.
TEST_F(LevelTest, StartEquipsOwnedGunsAndStoredGrenades) {
  Constants::SetGunStatus(0, 1);
  Constants::SetGunStatus(3, 1);
  Constants::SetGunStatus(5, 2);
  Constants::SetWeaponStats(0, 25, 40, 30);
  Constants::SetWeaponStats(3, 45, 120, 50);
  Constants::SetGrenadeAmount(4);
  Build("Desert");
  EXPECT_TRUE(Weapon(1).haveWeapon);
  EXPECT_EQ(Weapon(1).damage, 25.0f);
  EXPECT_EQ(Weapon(1).range, 40.0f);
  EXPECT_TRUE(Weapon(4).haveWeapon);
  EXPECT_EQ(Weapon(4).damage, 45.0f);
  EXPECT_EQ(Weapon(4).range, 120.0f);
  // Gun 5 maps to position 6. Its stored status is nonzero, so this fails if ownership is tested
  // as "not 0" instead of "equal to 1".
  EXPECT_FALSE(Weapon(6).haveWeapon) << "status 2 is not owned: the scene's state stays";
  EXPECT_FALSE(Weapon(2).haveWeapon);
  EXPECT_TRUE(Weapon(7).haveWeapon);
  EXPECT_EQ(Weapon(7).ammo, 4);
  EXPECT_EQ(StoredInt(Constants::grenadeAmount), 4);
  EXPECT_EQ(TextOf("Canvas/grenadesLeftText"), "4");
  // The extended bar is the one in use; automatic fire starts on.
  EXPECT_TRUE(Active("Canvas/playerExtraHealthSlider"));
  EXPECT_FALSE(Active("Canvas/playerHealthSlider"));
  EXPECT_TRUE(InputControl::instance->autoShoot);
}

// Each owned gun with another stored accuracy; the first values are 27, 30, 39, 42 and 27.
TEST_F(LevelTest, StartNarrowsAnOwnedGunsSpreadByItsStoredAccuracy) {
  struct Case {
    const char* what;
    int gun, accuracy;
    float factor;
  };
  // The factor is the first value divided by the stored accuracy, held between 0.25 and 1. For gun
  // 1, five upgrades of 3 raise 30 to 45, giving 30/45, about 0.67. Gun 2 stores 10, below its
  // first value 39, and keeps factor 1 rather than a wider spread. Gun 4 would get 27/1000, so the
  // lower bound of 0.25 applies.
  const Case cases[] = {{"the first value", 0, 27, 1.0f},
                        {"five upgrades of 3", 1, 45, 30.0f / 45.0f},
                        {"below the first value", 2, 10, 1.0f},
                        {"none stored", 3, 0, 1.0f},
                        {"far beyond any upgrade", 4, 1000, 0.25f}};
  for (const Case& c : cases) {
    Constants::SetGunStatus(c.gun, 1);
    Constants::SetWeaponStats(c.gun, 20, 27, c.accuracy);
  }
  Build("Desert");
  // This baseline holds only while the fixture gives the guns in the rack the same spread. Gun 5
  // must stay out of the cases above, or its own narrowing would shift the reference.
  const float sceneSpread = Weapon(6).shotSpread;  // the sniper rifle, not owned: as the scene has it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(Weapon(c.gun + 1).shotSpread, sceneSpread * c.factor);
  }
}

// The empty text shows that a count of 0 is not written out as "0".
TEST_F(LevelTest, NoStoredGrenadesLeavesTheSlotAndTextAlone) {
  Constants::SetGrenadeAmount(0);
  Build("Desert");
  EXPECT_FALSE(Weapon(7).haveWeapon);
  EXPECT_EQ(TextOf("Canvas/grenadesLeftText"), "");
}

TEST_F(LevelTest, LookSensitivityFollowsTheStoreAndTheInLevelSlider) {
  Constants::SetSensitivity(5.0f);
  Build("Desert");
  // The controller gets a tenth of the stored value: 5 becomes 0.5 here, and 8 becomes 0.8 after
  // the slider moves.
  EXPECT_FLOAT_EQ(SmoothMouseLook::instance->XSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(SmoothMouseLook::instance->YSensitivity, 0.5f);
  Get<engine::Slider>("Canvas/settingScreen/settingSensitivity").SetValue(8.0f);
  // The call takes the slider's value, saves it and applies it to the running look controller, so
  // both the store and the controller are checked.
  Manager().SetLookSensitivity();
  EXPECT_FLOAT_EQ(Constants::GetSensitivityValue(), 8.0f);
  EXPECT_FLOAT_EQ(SmoothMouseLook::instance->XSensitivity, 0.8f);
}

TEST_F(LevelTest, SniperScopeEntersOnZeroAndLeavesOnReload) {
  Constants::SetSensitivity(3.0f);
  Build("Desert");
  // With no rifle component yet, the call must return without hiding the controls.
  Manager().SniperSensitivityController(0);  // no sniper rifle in the scene
  EXPECT_TRUE(Active("Canvas/PlayerControls/hideControlsOnAim"));
  auto& rifle = *Object("Weapons/Weapon6").AddComponent<WeaponAdjustment>();
  Object("Weapons/Weapon6").SetActive(true);
  // The later checks rely on the rifle having registered itself as active, so the test stops here
  // if it has not.
  ASSERT_TRUE(rifle.sniperIsActive);
  Manager().SniperSensitivityController(0);
  EXPECT_TRUE(rifle.sniperAimIsActive);
  EXPECT_FALSE(Active("Canvas/PlayerControls/hideControlsOnAim"));
  // Aiming divides the normal sensitivity by ten again: stored 3 gives 0.3 unscoped and 0.03
  // scoped. Leaving the scope must bring back 0.3.
  EXPECT_FLOAT_EQ(SmoothMouseLook::instance->XSensitivity, 0.03f);
  Manager().SniperSensitivityController(1);
  EXPECT_FALSE(rifle.sniperAimIsActive);
  EXPECT_TRUE(Active("Canvas/PlayerControls/hideControlsOnAim"));
  EXPECT_FLOAT_EQ(SmoothMouseLook::instance->YSensitivity, 0.3f);
  // Rifle put away: the scope control does nothing.
  Object("Weapons/Weapon6").SetActive(false);
  Manager().SniperSensitivityController(0);
  EXPECT_FALSE(rifle.sniperAimIsActive);
}

TEST_F(LevelTest, AmmoTextsShowBothNumbersWithTheirSign) {
  Build("Desert");
  for (auto [left, perClip, leftText, perClipText] :
       {std::tuple{30, 30, "30", "30"}, std::tuple{-3, 7, "-3", "7"}}) {
    Manager().UpdateAmmoText(left, perClip);
    EXPECT_EQ(TextOf("Canvas/ammoLeftText"), leftText);
    EXPECT_EQ(TextOf("Canvas/totalAmmoText"), perClipText);
  }
}

TEST_F(LevelTest, HealthBarColourUsesTheClampedValue) {
  Build("Desert");
  const engine::Color green{0, 1, 0, 1}, yellow{1, 0.92f, 0.016f, 1}, red{1, 0, 0, 1};
  struct Case {
    int health;
    float shown;
    engine::Color colour;
  };
  // 21 and 20 sit on either side of the red limit. 400 is cut to 150 and -5 is raised to 0 before
  // the bar and colour are set, so out-of-range health still gives a valid bar.
  for (const Case& c : {Case{100, 100, green}, Case{40, 40, yellow}, Case{21, 21, yellow}, Case{20, 20, red},
                        Case{0, 0, red}, Case{400, 150, green}, Case{-5, 0, red}}) {
    Manager().UpdatePlayerHealth(c.health);
    EXPECT_EQ(Get<engine::Slider>("Canvas/playerExtraHealthSlider").value(), c.shown) << c.health;
    EXPECT_EQ(Get<engine::Image>("Canvas/HealthFill").color, c.colour) << c.health;
  }
}

TEST_F(LevelTest, MessageBannerGoesOneAndAHalfSecondsAfterTheFirstCallEvenWhilePaused) {
  Build("Desert");
  engine::Time::SetTimeScale(0.0f);
  Manager().ShowDialogue("First");
  RunFor(1.0f);
  // The second call, one second in, replaces the text but does not restart the 1.5 second wait.
  // The banner is therefore still up at 1.45 seconds and gone at 1.55; a restarted wait would keep
  // it until 2.5.
  Manager().ShowDialogue("Second");
  EXPECT_EQ(TextOf("Canvas/dialoguePanel/dialogueText"), "Second");
  RunFor(0.45f);
  EXPECT_TRUE(Active("Canvas/dialoguePanel"));
  RunFor(0.1f);
  EXPECT_FALSE(Active("Canvas/dialoguePanel"));
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(LevelTest, LastGrenadeDropsTheSlotAndTurnsTheRackForOneRealSecond) {
  Constants::SetGrenadeAmount(1);
  Build("Desert");
  Manager().OnOutOfGreandes();
  EXPECT_EQ(StoredInt(Constants::grenadeAmount), 0);
  EXPECT_FALSE(Weapon(7).haveWeapon);
  // The wheel value is held rather than pulsed for one frame. The two waits check it just before
  // and just after one second, at 0.95 and 1.05.
  EXPECT_EQ(InputControl::instance->mouseWheel, 1.0f);
  RunFor(0.95f);
  EXPECT_EQ(InputControl::instance->mouseWheel, 1.0f);
  RunFor(0.1f);
  EXPECT_EQ(InputControl::instance->mouseWheel, 0.0f);
}

TEST_F(LevelTest, HeadShotSoundsWithSoundOffAndTheBannerWaitsForItsEvent) {
  Constants::SetSoundPref(0);
  Build("Desert");
  Manager().OnHeadShotCall();
  EXPECT_EQ(Get<engine::AudioSource>("Audio").oneShots().size(), 1u);
  // No headShotEffect is attached yet, so three seconds pass with the banner still up: the manager
  // shows it but does not hide it. The one-second countdown begins with DisableEffect.
  RunFor(3.0f);
  EXPECT_TRUE(Active("Canvas/headShotImage"));
  auto& banner = *Object("Canvas/headShotImage").AddComponent<headShotEffect>();
  banner.DisableEffect();
  RunFor(0.95f);
  EXPECT_TRUE(Active("Canvas/headShotImage"));
  RunFor(0.1f);
  EXPECT_FALSE(Active("Canvas/headShotImage"));
}

TEST_F(LevelTest, AutomaticFireSwapsTheToggleAndTheFireButtons) {
  Build("Desert");
  // Automatic fire is already on after Build, so the test turns it off first to see a real change.
  // The two fire buttons are visible exactly when automatic fire is off.
  Manager().TurnAutoShootOff();
  EXPECT_FALSE(InputControl::instance->autoShoot);
  EXPECT_TRUE(Active("Canvas/PlayerControls/autoShootOffButton"));
  EXPECT_FALSE(Active("Canvas/PlayerControls/autoShootOnButton"));
  EXPECT_TRUE(Active("Canvas/PlayerControls/hideControlsOnAim/rightFireButton"));
  EXPECT_TRUE(Active("Canvas/PlayerControls/hideControlsOnAim/leftFireButton"));
  Manager().TurnAutoShootOn();
  EXPECT_TRUE(InputControl::instance->autoShoot);
  EXPECT_TRUE(Active("Canvas/PlayerControls/autoShootOnButton"));
  EXPECT_FALSE(Active("Canvas/PlayerControls/hideControlsOnAim/rightFireButton"));
  EXPECT_FALSE(Active("Canvas/PlayerControls/hideControlsOnAim/leftFireButton"));
}

}  // namespace
