/*
 * Runs the main menu's panels, cash labels and campaign start. Start takes one of two paths,
 * depending on whether the first-session key is stored: it restores the position in the campaign,
 * or writes the first values and begins at level 0. The campaign button later picks the scene from
 * the stored mode and loads it behind the loading panel. The other button handlers play the click
 * and then switch panels, quit or ask for a reward ad.
 */
#include "game/menus/MainMenuManager.h"

#include <algorithm>

#include "game/storage/ClickSound.h"
#include "game/storage/LoadingPanel.h"
#include "game/storage/ScreenObject.h"
#include "game/services/ServicesManager.h"
#include "game/services/dataAnalysis.h"
#include "game/storage/Constants.h"
#include "game/storage/FirstGunValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"

MainMenuManager* MainMenuManager::instance = nullptr;

namespace {

const engine::Registration<MainMenuManager> registration(
    "MainMenuManager", [](engine::TypeBuilder<MainMenuManager>& type) {
      type.Field("mainMenuPanel", &MainMenuManager::mainMenuPanel)
          .Field("gunSelectionPanel", &MainMenuManager::gunSelectionPanel)
          .Field("settingPanel", &MainMenuManager::settingPanel)
          .Field("exitPanel", &MainMenuManager::exitPanel)
          .Field("loadingPanel", &MainMenuManager::loadingPanel)
          .Field("loadingSlider", &MainMenuManager::loadingSlider)
          .Field("startButton", &MainMenuManager::startButton)
          .Field("continueButton", &MainMenuManager::continueButton)
          .Field("MM_cashText", &MainMenuManager::MM_cashText)
          .Field("GS_CashText", &MainMenuManager::GS_CashText)
          .Field("audioSource", &MainMenuManager::audioSource)
          .Field("buttonClickSound", &MainMenuManager::buttonClickSound)
          .Method("OnCampaingSelection", &MainMenuManager::OnCampaingSelection)
          .Method("OnGunSelection", &MainMenuManager::OnGunSelection)
          .Method("OnGunSelectionBack", &MainMenuManager::OnGunSelectionBack)
          .Method("OpenSettingPanel", &MainMenuManager::OpenSettingPanel)
          .Method("CloseSettingPanel", &MainMenuManager::CloseSettingPanel)
          .Method("OpenExitPanel", &MainMenuManager::OpenExitPanel)
          .Method("CloseExitPanel", &MainMenuManager::CloseExitPanel)
          .Method("ExitGame", &MainMenuManager::ExitGame)
          .Method("ShowRewardAd", &MainMenuManager::ShowRewardAd)
          .Method("UpdateCash", &MainMenuManager::UpdateCash);
    });

// Levels are counted from 0, so this is the eighth.
constexpr int lastLevel = 7;
// "LevelIndex" after the last City level has been completed.
constexpr int cityFinished = 8;

}  // namespace

void MainMenuManager::Awake() { instance = this; }

void MainMenuManager::OnDestroy() {
  // Leaves the pointer alone if another menu has replaced this one in the meantime.
  if (instance == this) instance = nullptr;
}

void MainMenuManager::Start() {
  // Only the presence of the key counts, not its value.
  if (engine::Engine::current().preferences().HasKey(Constants::firstSession)) {
    RestoreCampaignPosition();
  } else {
    WriteFirstStartValues();
  }
  // Comes after both paths, so the labels show the stored cash in either case.
  UpdateCash(Constants::GetCash());
}

int MainMenuManager::StoredLevelToPlay() {
  const int stored = Constants::GetLevelIndex();
  // The City campaign is finished: playing on replays its last level.
  if (stored == cityFinished) return lastLevel;
  // Examples: 8 has already become 7 without a message, while 12 becomes 7 and -3 becomes 0, each
  // with a log line. The stored value itself is not corrected here.
  const int level = std::clamp(stored, 0, lastLevel);
  if (level != stored) {
    engine::Log("preference \"" + Constants::levelIndex + "\" holds " + std::to_string(stored) +
                ", which is no level (0 to 7); playing level " + std::to_string(level));
  }
  return level;
}

// Sets the shared level counter and the campaign's own to the same level. A mode that is neither
// campaign leaves the counters as they were, and OnCampaingSelection later refuses to start it.
void MainMenuManager::RestoreCampaignPosition() {
  HideObject(startButton);
  ShowObject(continueButton);
  const std::string mode = Constants::GetMode();
  if (mode == "Desert") {
    Constants::levelSelected = StoredLevelToPlay();
    Constants::desertLevelSelected = Constants::levelSelected;
  } else if (mode == "City") {
    Constants::levelSelected = StoredLevelToPlay();
    Constants::cityLevelSelected = Constants::levelSelected;
  }
}

// Runs at every start of the menu until a level has been completed. The guns get their first
// values only in a new installation (no gun's ownership stored yet): what the player bought or
// upgraded before completing a level is theirs, like the cash paid for it.
void MainMenuManager::WriteFirstStartValues() {
  engine::PreferenceStore& store = engine::Engine::current().preferences();
  bool fresh = true;
  for (int gun = 0; gun < static_cast<int>(firstGunValues.size()); ++gun) {
    // One stored ownership key is enough to make this false for good, which protects all guns from
    // being overwritten.
    fresh = fresh && !store.HasKey(Constants::GunKey("Gun", gun));
  }
  Constants::StoreTogether([fresh] {
    // The mode is written even when the guns are left alone, so a player who has not completed a
    // level is put back into Desert.
    Constants::SetMode("Desert");
    if (!fresh) return;
    for (int gun = 0; gun < static_cast<int>(firstGunValues.size()); ++gun) {
      const GunValues& values = firstGunValues[gun];
      // The first gun is owned from the start (1); the others have to be bought (0).
      Constants::SetGunStatus(gun, gun == 0 ? 1 : 0);
      Constants::SetUpgradeStatus(gun, 0);
      Constants::SetWeaponStats(gun, values.damage, values.range, values.accuracy);
    }
  });
  // The counters are reset whether or not the guns were written, since no level has been completed
  // on this path.
  Constants::levelSelected = 0;
  Constants::desertLevelSelected = 0;
}

void MainMenuManager::UpdateCash(int cash) {
  const std::string text = std::to_string(cash);
  // Each label is optional, so a scene may leave one of them unset.
  if (MM_cashText) MM_cashText->text = text;
  if (GS_CashText) GS_CashText->text = text;
}

// The leading :: selects the free function. Without it the name would find this member, which
// takes no arguments, and the call would not compile.
void MainMenuManager::PlayClickSound() { ::PlayClickSound(audioSource.Get(), buttonClickSound); }

void MainMenuManager::PlayMenuClick() {
  // Without a menu there is nothing to play the sound on, and the call does nothing.
  if (instance) instance->PlayClickSound();
}

void MainMenuManager::OnCampaingSelection() {
  PlayClickSound();
  const std::string mode = Constants::GetMode();
  if (dataAnalysis::instance) dataAnalysis::instance->SetLevel_StartEvent(mode, std::to_string(Constants::levelSelected));
  std::string scene;
  if (mode == "Desert") {
    scene = "Map1";
  } else if (mode == "City") {
    scene = "Map2";
  } else {
    engine::Log("main menu: the stored campaign \"" + mode + "\" (preference \"" + Constants::modeSelected +
                "\") is neither \"Desert\" nor \"City\"; there is no campaign to start");
    // Returning here leaves the menu on screen and starts no loading.
    return;
  }
  StartSequence(LoadAsynchronously(scene));
}

// The name is taken by value and moved on, because the local string in OnCampaingSelection is gone
// once that handler returns, while the loading may still be running.
engine::Sequence MainMenuManager::LoadAsynchronously(std::string sceneName) {
  return LoadBehindLoadingPanel(std::move(sceneName), loadingPanel, loadingSlider);
}

void MainMenuManager::OnGunSelection() {
  PlayClickSound();
  // The armory replaces the main panel, and OnGunSelectionBack reverses the swap; both calls are
  // needed to keep the two from showing together.
  HideObject(mainMenuPanel);
  ShowObject(gunSelectionPanel);
}

void MainMenuManager::OnGunSelectionBack() {
  PlayClickSound();
  HideObject(gunSelectionPanel);
  ShowObject(mainMenuPanel);
}

// Unlike the armory, the settings open without hiding the main panel, so closing them only has to
// hide their own panel. The exit panel works the same way.
void MainMenuManager::OpenSettingPanel() {
  PlayClickSound();
  ShowObject(settingPanel);
}

void MainMenuManager::CloseSettingPanel() {
  PlayClickSound();
  HideObject(settingPanel);
}

void MainMenuManager::OpenExitPanel() {
  PlayClickSound();
  ShowObject(exitPanel);
}

void MainMenuManager::CloseExitPanel() {
  PlayClickSound();
  HideObject(exitPanel);
}

void MainMenuManager::ExitGame() {
  PlayClickSound();
  engine::Application::Quit();
}

void MainMenuManager::ShowRewardAd(int adNumber) {
  PlayClickSound();
  // The number is passed on unchanged; without a services manager only the click is heard.
  if (ServicesManager::Instance) ServicesManager::Instance->ShowRewardAd(adNumber);
}
