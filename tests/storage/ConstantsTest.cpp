/*
 * Checks the Constants accessors against the preference store they write to: defaults on an empty
 * store, the names of the keys, and values kept unchanged. Each test creates its own engine first,
 * because the accessors work on that engine's preferences. Many values are set through an accessor
 * and read by their literal key, so a renamed key fails even if setter and getter still agree.
 */
#include "game/storage/Constants.h"

#include <gtest/gtest.h>

#include "platform/engine/PreferenceStore.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

TEST(Constants, AFreshInstallationReadsTheDefaultsOfTheKeyTable) {
  TestEngine engine;
  EXPECT_EQ(Constants::GetCash(), 0);
  EXPECT_EQ(Constants::GetMode(), "Desert");
  EXPECT_EQ(Constants::GetLevelIndex(), 0);
  EXPECT_EQ(Constants::GetSensitivityValue(), 3.0f);
  EXPECT_EQ(Constants::GetSelectedGun(), 0);
  EXPECT_EQ(Constants::GetGrenadeAmount(), 0);
  // The six guns have indices 0 to 5.
  for (int gun = 0; gun < 6; ++gun) {
    EXPECT_EQ(Constants::GetGunStatus(gun), 0);
    EXPECT_EQ(Constants::GetUpgradeStatus(gun), 0);
    EXPECT_EQ(Constants::GetWeaponDamageStat(gun), 0);
    EXPECT_EQ(Constants::GetWeaponRangeStat(gun), 0);
    EXPECT_EQ(Constants::GetWeaponAccuracyStat(gun), 0);
  }
  EXPECT_EQ(Constants::GetSoundPref(), 0);
  EXPECT_EQ(Constants::GetMusicPref(), 0);
  EXPECT_EQ(Constants::GetVibrationPref(), 0);
  EXPECT_TRUE(engine->preferences().All().empty());  // reading writes nothing
}

TEST(Constants, PerGunKeysAreThePrefixAndTheDecimalIndex) {
  TestEngine engine;
  Constants::SetGunStatus(3, 1);
  EXPECT_EQ(engine->preferences().GetInt("Gun3"), 1);
  EXPECT_EQ(Constants::GetGunStatus(3), 1);
  EXPECT_EQ(Constants::GetGunStatus(4), 0);
  // The index is not checked: -1 simply forms a key that nothing has stored, so reading it gives
  // the default 0.
  EXPECT_EQ(Constants::GunKey("Gun", -1), "Gun-1");
  EXPECT_EQ(Constants::GetGunStatus(-1), 0);

  // The order is damage, range, accuracy. Three different numbers reveal a mix-up between the
  // keys.
  Constants::SetWeaponStats(2, 45, 40, 44);
  EXPECT_EQ(engine->preferences().GetInt("DamageStat2"), 45);
  EXPECT_EQ(engine->preferences().GetInt("RangeStat2"), 40);
  EXPECT_EQ(engine->preferences().GetInt("AccuracyStat2"), 44);
  EXPECT_FALSE(engine->preferences().HasKey("DamageStat1"));
  EXPECT_FALSE(engine->preferences().HasKey("DamageStat3"));
}

// The setters neither clamp nor correct: negative cash and a campaign in the wrong case come back
// as given.
TEST(Constants, ValuesAreStoredAsGivenUnderTheirKeys) {
  TestEngine engine;
  Constants::SetCash(-5);
  Constants::SetMode("desert");
  Constants::SetSensitivity(7.5f);
  // One past the last level index of 7, the value stored after the final City level, so it must
  // not be cut down.
  Constants::SetLevelIndex(8);
  Constants::SetUpgradeStatus(5, 6);
  EXPECT_EQ(Constants::GetCash(), -5);
  EXPECT_EQ(engine->preferences().GetInt("TotalCash"), -5);
  EXPECT_EQ(Constants::GetMode(), "desert");  // matches neither campaign
  EXPECT_EQ(engine->preferences().GetFloat("aimSensitivityValue"), 7.5f);
  EXPECT_EQ(engine->preferences().GetInt("LevelIndex"), 8);
  EXPECT_EQ(engine->preferences().GetInt("GunUpgrade5"), 6);
}
