#pragma once
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

// The main menu scene's controller. On the scene's start it writes the first-start progress
// (until a level has been completed) or restores the campaign position into the mission
// counters, and shows the cash; then it serves the menu's buttons: start or continue the
// campaign behind the loading bar, the armory, settings and exit panels, and quitting. The
// level-selection screens and the armory use its click sound, loading panel and cash texts.
class MainMenuManager : public engine::Component {
 public:
  // The manager of the menu scene now loaded; each new menu scene replaces it.
  static MainMenuManager* instance;

  engine::Handle<engine::GameObject> mainMenuPanel;
  engine::Handle<engine::GameObject> gunSelectionPanel;
  engine::Handle<engine::GameObject> settingPanel;
  engine::Handle<engine::GameObject> exitPanel;
  engine::Handle<engine::GameObject> loadingPanel;
  // Inside loadingPanel; shows the load's progress from 0 to 100.
  engine::Handle<engine::Slider> loadingSlider;
  // Start is hidden and continue shown once the player has completed a level.
  engine::Handle<engine::GameObject> startButton;
  engine::Handle<engine::GameObject> continueButton;
  engine::Handle<engine::Text> MM_cashText;
  engine::Handle<engine::Text> GS_CashText;
  engine::Handle<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> buttonClickSound;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Button handlers.
  void OnCampaingSelection();
  void OnGunSelection();
  void OnGunSelectionBack();
  void OpenSettingPanel();
  void CloseSettingPanel();
  void OpenExitPanel();
  void CloseExitPanel();
  void ExitGame();
  // Asks the ads service for a rewarded video; the number is the button's own.
  void ShowRewardAd(int adNumber);

  // Both cash texts show `cash` in decimal.
  void UpdateCash(int cash);
  // The loaded menu's click, for the buttons of its other screens (armory, settings, level
  // selection); silent while sound effects are off or no menu is loaded.
  static void PlayMenuClick();

  // The stored "LevelIndex" as a level of the current campaign, 0 to 7. 8 marks the City
  // campaign as finished and is its last level; any other value outside 0 to 7 is logged
  // and brought to the nearest level.
  static int StoredLevelToPlay();

 private:
  void PlayClickSound();
  void WriteFirstStartValues();
  void RestoreCampaignPosition();
  // Loads the campaign scene in the background behind the loading bar; ends with the menu.
  engine::Sequence LoadAsynchronously(std::string sceneName);
};
