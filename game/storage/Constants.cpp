/*
 * Ties each lasting value of the player to a key in the engine's preference store, and defines the
 * mission counters as plain statics beside them. A getter supplies the default that a new player
 * sees, and a setter overwrites the stored value. StoreTogether groups several setters into one
 * transaction. The counters start at zero or false once per process and nothing here resets them
 * between levels.
 */
#include "game/storage/Constants.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PreferenceStore.h"

namespace {
// Fetched on every call, so no reference is held beyond the running engine.
engine::PreferenceStore& Store() { return engine::Engine::current().preferences(); }
}  // namespace

// These texts name data already stored on players' devices: changing one makes the old value
// unreachable, and its getter falls back to the default.
const std::string Constants::totalCash = "TotalCash";
const std::string Constants::selectedGun = "CurrentGun";
const std::string Constants::grenadeAmount = "GrenadeAmount";
const std::string Constants::musicPref = "musicPref";
const std::string Constants::soundPref = "soundPref";
const std::string Constants::vibrationPref = "vibrationPref";
const std::string Constants::sensitivityValue = "aimSensitivityValue";
const std::string Constants::levelIndex = "LevelIndex";
const std::string Constants::modeSelected = "ModeSelected";
const std::string Constants::firstSession = "FirstSession";
const std::string Constants::settingPref = "SettingPref";

// The index is not checked. "Gun" and "GunUpgrade" can share a store because a number follows the
// prefix directly: "Gun3" and "GunUpgrade3" never meet.
std::string Constants::GunKey(const char* prefix, int gunIndex) { return prefix + std::to_string(gunIndex); }

int Constants::GetCash() { return Store().GetInt(totalCash, 0); }
void Constants::SetCash(int cash) { Store().SetInt(totalCash, cash); }
int Constants::GetSelectedGun() { return Store().GetInt(selectedGun, 0); }
void Constants::SetSelectedGun(int gunIndex) { Store().SetInt(selectedGun, gunIndex); }
int Constants::GetGunStatus(int gunIndex) { return Store().GetInt(GunKey("Gun", gunIndex), 0); }
void Constants::SetGunStatus(int gunIndex, int status) { Store().SetInt(GunKey("Gun", gunIndex), status); }
int Constants::GetUpgradeStatus(int gunIndex) { return Store().GetInt(GunKey("GunUpgrade", gunIndex), 0); }
void Constants::SetUpgradeStatus(int gunIndex, int status) {
  Store().SetInt(GunKey("GunUpgrade", gunIndex), status);
}

// The three stats go in as one group, so a failed write can't leave a gun with a mix of old and
// new values.
void Constants::SetWeaponStats(int index, int damageStat, int rangeStat, int accuracyStat) {
  StoreTogether([&] {
    Store().SetInt(GunKey("DamageStat", index), damageStat);
    Store().SetInt(GunKey("RangeStat", index), rangeStat);
    Store().SetInt(GunKey("AccuracyStat", index), accuracyStat);
  });
}

// The setters called by `writes` reach the same store while the transaction is open. If `writes`
// throws, Commit is not reached.
bool Constants::StoreTogether(const std::function<void()>& writes) {
  engine::PreferenceStore::Transaction transaction(Store());
  writes();
  return transaction.Commit();
}

int Constants::GetWeaponDamageStat(int index) { return Store().GetInt(GunKey("DamageStat", index), 0); }
int Constants::GetWeaponRangeStat(int index) { return Store().GetInt(GunKey("RangeStat", index), 0); }
int Constants::GetWeaponAccuracyStat(int index) { return Store().GetInt(GunKey("AccuracyStat", index), 0); }
int Constants::GetGrenadeAmount() { return Store().GetInt(grenadeAmount, 0); }
void Constants::SetGrenadeAmount(int amount) { Store().SetInt(grenadeAmount, amount); }
// Sound, music and vibration read as 0 until something stores a value.
int Constants::GetSoundPref() { return Store().GetInt(soundPref, 0); }
void Constants::SetSoundPref(int value) { Store().SetInt(soundPref, value); }
int Constants::GetMusicPref() { return Store().GetInt(musicPref, 0); }
void Constants::SetMusicPref(int value) { Store().SetInt(musicPref, value); }
int Constants::GetVibrationPref() { return Store().GetInt(vibrationPref, 0); }
void Constants::SetVibrationPref(int value) { Store().SetInt(vibrationPref, value); }
float Constants::GetSensitivityValue() { return Store().GetFloat(sensitivityValue, 3.0f); }
void Constants::SetSensitivity(float value) { Store().SetFloat(sensitivityValue, value); }
int Constants::GetLevelIndex() { return Store().GetInt(levelIndex, 0); }
void Constants::SetLevelIndex(int index) { Store().SetInt(levelIndex, index); }
// The mode is compared as exact text elsewhere, so only "Desert" and "City" select a campaign; a
// new player gets Desert.
std::string Constants::GetMode() { return Store().GetString(modeSelected, "Desert"); }
void Constants::SetMode(const std::string& selectedMode) { Store().SetString(modeSelected, selectedMode); }

int Constants::levelSelected = 0;
int Constants::cityLevelSelected = 0;
int Constants::desertLevelSelected = 0;
int Constants::totalEnemies = 0;
// Compared with totalEnemies for equality, so each kill must be counted exactly once.
int Constants::killCounter = 0;
int Constants::headShotCounter = 0;
int Constants::totalPrisoners = 0;
int Constants::prisonerRescuedCounter = 0;
// Required in both campaigns, like computerHackingCleared, so a level without prisoners still
// needs it set to true before it can be completed.
bool Constants::prisonersClear = false;
int Constants::totalComputers = 0;
int Constants::totalComputersHacked = 0;
bool Constants::computerHackingCleared = false;
int Constants::totalCargo = 0;
int Constants::cargoDestroyed = 0;
bool Constants::cargoCleared = false;
int Constants::levelCash = 0;
// Both the number of waves already sent and the index of the next one.
int Constants::currentEnemyBackup = 0;
bool Constants::fired = false;
bool Constants::headShotDetect = false;
