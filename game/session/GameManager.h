#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class LevelDirector;

namespace fps {
class WeaponRack;
class WeaponUnit;
}  // namespace fps

// The manager of one level scene. At the level's start it equips the owned guns and the
// grenades from the stored progress, selects the extended health bar, switches automatic fire on
// and applies the look sensitivity; during play it keeps the HUD current, runs the head-shot and
// message banners, the sniper scope's sensitivity, the objective check, the completed and failed
// sequences with their rewards, pause, restart, the in-level settings, scene loading behind the
// loading bar, and the enemy backup waves.
//
// Banners, result sequences and scene loading wait on real time and go on during a pause; the
// backup countdown runs on game time. A level has one outcome: the first objective-complete or
// failed-level sequence of a level load is the only one.
class GameManager : public engine::Component {
 public:
  // The manager of the level scene loaded last.
  static GameManager* instance;

  engine::Handle<fps::WeaponRack> PW;
  engine::Handle<engine::GameObject> autoShootOnButton;
  engine::Handle<engine::GameObject> autoShootOffButton;
  engine::Handle<engine::GameObject> rightFireButton;
  engine::Handle<engine::GameObject> leftFireButton;
  engine::Handle<engine::GameObject> hideControlsOnAim;
  engine::Handle<engine::GameObject> PlayerControls;
  engine::Handle<engine::GameObject> pausePanel;
  engine::Handle<engine::GameObject> headShotImage;
  engine::Handle<engine::GameObject> sirenSound;
  engine::Handle<engine::GameObject> levelCompleteDialogue;
  engine::Handle<engine::GameObject> levelFailDialogue;
  engine::Handle<engine::GameObject> dialoguePanel;
  engine::Handle<engine::GameObject> objectiveCompletedDialogue;
  engine::Handle<engine::GameObject> mainPlayer;
  std::vector<engine::Handle<engine::GameObject>> enemyBackupGroup;
  engine::Handle<engine::GameObject> enemyBackupMessage;
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::GameObject> settingScreen;
  engine::Handle<engine::GameObject> finalObjectivePanel;
  int enemiesToAdd = 0;
  bool isPaused = false;
  engine::Handle<engine::Slider> playerHealthSlider;
  engine::Handle<engine::Slider> playerExtraHealthSlider;
  engine::Handle<engine::Slider> loadingSlider;
  engine::Handle<engine::Slider> settingSensitivity;
  std::shared_ptr<const engine::AudioClip> headShotClip;
  std::shared_ptr<const engine::AudioClip> buttonClickSound;
  engine::Handle<engine::AudioSource> mainAudioSource;
  engine::Handle<engine::Text> levelCashText;
  engine::Handle<engine::Text> dialogueText;
  engine::Handle<engine::Text> counterText;
  engine::Handle<engine::Text> totalAmmoText;
  engine::Handle<engine::Text> ammoLeftText;
  engine::Handle<engine::Text> grenadesLeftText;
  engine::Handle<engine::Text> totalTerroristsKilled;
  engine::Handle<engine::Text> totalAmountForTerrorists;
  engine::Handle<engine::Text> totalHeadShots;
  engine::Handle<engine::Text> totalAmountForHeadShots;
  engine::Handle<engine::Text> totalCashCollected;
  engine::Handle<engine::Text> totalEarning;
  engine::Handle<engine::Text> pauseTerroristsKilled;
  engine::Handle<engine::Text> pauseTotalTerrorists;
  engine::Handle<engine::Text> pauseCashCollected;
  engine::Handle<engine::Text> LF_totalTerroristsKilled;
  engine::Handle<engine::Text> LF_totalAmountForTerrorists;
  engine::Handle<engine::Text> LF_totalHeadShots;
  engine::Handle<engine::Text> LF_totalAmountForHeadShots;
  engine::Handle<engine::Text> LF_totalCashCollected;
  engine::Handle<engine::Text> LF_totalEarning;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Level start and HUD.
  void SetScreenSensitivity();
  void SetLookSensitivity();
  void SniperSensitivityController(int x);
  void UpdateGrenadeAmount(int grenadesLeft);
  // The count on the HUD only, nothing stored.
  void ShowGrenadeAmount(int grenades);
  void UpdateGameplayCash();
  void UpdateAmmoText(int bulletsLeft, int bulletsPerClip);
  void OnHeadShotCall();
  void TurnAutoShootOn();
  void TurnAutoShootOff();
  void OnOutOfGreandes();
  void UpdatePlayerHealth(int healthValue);
  void ShowDialogue(std::string textToShow);

  // Level outcome.
  void CheckObjectiveClearance();
  void OnLevelComplete();
  void OnNextButtonCall();
  void BonusRewardAd();
  void OnFinalObjectiveNext();
  void OnLevelFail();
  void OnPauseButtonClick();
  void OnResumeButtonClick();
  void OnRestartButtonClick();
  void OnMainMenuButtonClick();
  void OnSettingsButtonClick();
  void OnSettingCloseClick();

  // Enemy backup waves.
  void OnEnemyBackupCall();
  void AddEnemyBackup();
  void StartCountDown();
  void SendBackup();

  // The director of the stored campaign ("Desert" or "City"); null for any other campaign text.
  static LevelDirector* RunningDirector();

  // The web address the final panel's button opens, from the content's settings file.
  static std::string FinalObjectiveLink();

 private:
  void EquipOwnedWeapons();
  fps::WeaponUnit* RackUnit(int position) const;
  fps::WeaponUnit* GrenadeUnit() const;
  void Click();
  // The first outcome of the level load; false when one has started already.
  bool BeginOutcome();
  void FillResultLines(bool completed);

  engine::Sequence changeWeapon();
  engine::Sequence OnShowDialogueCall(std::string text);
  engine::Sequence OnObjectiveCompleteOkCall();
  engine::Sequence OnLevelCompleteCall();
  engine::Sequence LevelFailCall();
  engine::Sequence LoadScene(std::string sceneName);

  int counter = 5;
  int levelEarning = 0;
  engine::Handle<engine::Slider> selectedPlayerHealthSlider;
  bool outcomeStarted = false;
};
