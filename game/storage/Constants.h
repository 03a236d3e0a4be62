#pragma once
#include <functional>
#include <string>

// The key texts and typed accessors of the player's lasting progress (cash, guns, grenades,
// campaign, level, settings), and the process-wide mission counters that a level's
// components share. Used through its static members only; every accessor goes straight to
// the preference store, nothing is cached.
class Constants {
 public:
  Constants() = delete;

  static const std::string totalCash;
  static const std::string selectedGun;
  static const std::string grenadeAmount;
  static const std::string musicPref;
  static const std::string soundPref;
  static const std::string vibrationPref;
  static const std::string sensitivityValue;
  static const std::string levelIndex;
  static const std::string modeSelected;
  // Flag keys tested for presence and written directly by the components that own them.
  static const std::string firstSession;
  static const std::string settingPref;

  static int GetCash();
  static void SetCash(int cash);
  static int GetSelectedGun();
  static void SetSelectedGun(int gunIndex);
  static int GetGunStatus(int gunIndex);
  static void SetGunStatus(int gunIndex, int status);
  static int GetUpgradeStatus(int gunIndex);
  static void SetUpgradeStatus(int gunIndex, int status);
  static void SetWeaponStats(int index, int damageStat, int rangeStat, int accuracyStat);
  static int GetWeaponDamageStat(int index);
  static int GetWeaponRangeStat(int index);
  static int GetWeaponAccuracyStat(int index);
  static int GetGrenadeAmount();
  static void SetGrenadeAmount(int amount);
  static int GetSoundPref();
  static void SetSoundPref(int value);
  static int GetMusicPref();
  static void SetMusicPref(int value);
  static int GetVibrationPref();
  static void SetVibrationPref(int value);
  static float GetSensitivityValue();
  static void SetSensitivity(float value);
  static int GetLevelIndex();
  static void SetLevelIndex(int index);
  static std::string GetMode();
  static void SetMode(const std::string& selectedMode);

  // Runs `writes` (calls of the setters above) as one transaction of the store: they are
  // kept together or, when any of them fails, none is (the store logs why). A purchase and
  // a reward are each one, so that a crash between two writes never takes the cash without
  // delivering the goods:
  //   Constants::StoreTogether([&] { Constants::SetCash(cash - cost); Constants::SetGunStatus(gun, 1); });
  // Calls may nest; only the outermost reaches the file. Returns whether the writes are kept.
  static bool StoreTogether(const std::function<void()>& writes);

  // Per-gun key: the prefix followed by the index in decimal ("Gun0", "DamageStat-1").
  static std::string GunKey(const char* prefix, int gunIndex);

  // Mission counters: shared by a level's components, never stored.
  static int levelSelected;
  static int cityLevelSelected;
  static int desertLevelSelected;
  static int totalEnemies;
  static int killCounter;
  static int headShotCounter;
  static int totalPrisoners;
  static int prisonerRescuedCounter;
  static bool prisonersClear;
  static int totalComputers;
  static int totalComputersHacked;
  static bool computerHackingCleared;
  static int totalCargo;
  static int cargoDestroyed;
  static bool cargoCleared;
  static int levelCash;
  static int currentEnemyBackup;
  static bool fired;
  static bool headShotDetect;
};
