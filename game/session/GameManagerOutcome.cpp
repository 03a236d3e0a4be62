// The level's outcome: the objective check, the completed and failed sequences with their
// rewards, the result panels' buttons, pause, the in-level settings and scene loading.
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/storage/LoadingPanel.h"
#include "game/storage/ScreenObject.h"
#include "game/missions/CityLevelHandler.h"
#include "game/missions/DesertLevelHandler.h"
#include "game/services/ServicesManager.h"
#include "game/services/dataAnalysis.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Time.h"

namespace {

// Level indices start at 0, so a campaign runs from 0 to 7; finishing index 7 in Desert moves on
// to City at 0.
constexpr int lastLevel = 7;
// "LevelIndex" once the City campaign is finished.
constexpr int cityFinished = 8;
constexpr int reachedLevelCap = 16;

bool IsFunnelLevel(int reached) {
  return reached == 2 || reached == 5 || reached == 10 || reached == 12 || reached == 16;
}

void Show(const engine::Handle<engine::Text>& widget, int value) {
  if (widget) widget->text = std::to_string(value);
}

engine::AudioSource* SirenAudio(const engine::Handle<engine::GameObject>& siren) {
  return siren ? siren->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

// Compares the stored campaign text exactly. The result can also be null when the matching handler
// has no instance, so callers test it before use.
LevelDirector* GameManager::RunningDirector() {
  const std::string mode = Constants::GetMode();
  if (mode == "Desert") return DesertLevelHandler::instance;
  if (mode == "City") return CityLevelHandler::instance;
  return nullptr;
}

namespace {

// Points straight into the live save record, so writing through it changes mData in memory. It is
// null while no DataManager exists, and callers then skip the reached-level steps.
int* ReachedLevel() { return DataManager::instance ? &DataManager::instance->mData.curentReachedLevel : nullptr; }

}  // namespace

bool GameManager::BeginOutcome() {
  // A second success or a death behind the result panel would credit the level again and
  // advance "LevelIndex" past a level never played.
  if (outcomeStarted) return false;
  outcomeStarted = true;
  return true;
}

// The kill test is an equality against a total that AddEnemyBackup raises as soon as the alarm
// goes off, so a called wave counts before it appears. BeginOutcome comes last in the condition
// because it uses up the level's single outcome; an unmet check must not reach it.
void GameManager::CheckObjectiveClearance() {
  const std::string mode = Constants::GetMode();
  const bool common = Constants::totalEnemies == Constants::killCounter && Constants::prisonersClear &&
                      Constants::computerHackingCleared;
  const bool met = (mode == "Desert" && common) || (mode == "City" && common && Constants::cargoCleared);
  if (met && BeginOutcome()) StartSequence(OnObjectiveCompleteOkCall());
}

// The outcome is already claimed when this starts, so a death during the banner changes nothing.
// With the half second in OnLevelCompleteCall, the result panel appears 1.5 + 2 + 0.5 = 4 seconds
// after the objective is met.
engine::Sequence GameManager::OnObjectiveCompleteOkCall() {
  co_await engine::RealSeconds{1.5f};
  ShowObject(objectiveCompletedDialogue);
  co_await engine::RealSeconds{2.0f};
  HideObject(objectiveCompletedDialogue);
  OnLevelComplete();
}

// Advances the stored progress before the result panel shows, so leaving from that panel keeps the
// next level. It does not call BeginOutcome itself: the caller must have claimed the outcome, as
// CheckObjectiveClearance does.
void GameManager::OnLevelComplete() {
  engine::PreferenceStore& store = engine::Engine::current().preferences();
  if (!store.HasKey(Constants::firstSession)) store.SetInt(Constants::firstSession, 1);
  const std::string mode = Constants::GetMode();
  // Sent before the index moves, so the event names the level just played.
  if (dataAnalysis::instance) {
    dataAnalysis::instance->SetLevel_CompletedEvent(mode, std::to_string(Constants::GetLevelIndex()), true);
  }
  int* reached = ReachedLevel();
  if (reached && IsFunnelLevel(*reached) && dataAnalysis::instance) {
    dataAnalysis::instance->SetLevelCompleteFunnel(*reached);
  }
  // The branches below compare this copy, taken before any of them writes a new index. Desert at
  // 3, for example, stores 4 and selects 4.
  const int idx = Constants::GetLevelIndex();
  if (mode == "Desert" && idx == lastLevel) {
    Constants::SetMode("City");
    Constants::SetLevelIndex(0);
    Constants::cityLevelSelected = Constants::GetLevelIndex();
    Constants::levelSelected = Constants::cityLevelSelected;
  } else if (mode == "Desert") {
    Constants::SetLevelIndex(idx + 1);
    if (reached) ++*reached;
    Constants::desertLevelSelected = Constants::GetLevelIndex();
    Constants::levelSelected = Constants::desertLevelSelected;
  } else if (mode == "City" && idx < lastLevel) {
    Constants::SetLevelIndex(idx + 1);
    if (reached) ++*reached;
    Constants::cityLevelSelected = Constants::GetLevelIndex();
    Constants::levelSelected = Constants::cityLevelSelected;
  } else if (mode == "City") {
    // The value 8 lies beyond the playable indices and only marks the end; OnNextButtonCall looks
    // for it to show the final panel instead of loading a level.
    Constants::SetLevelIndex(cityFinished);
  }
  if (reached && *reached > reachedLevelCap) *reached = reachedLevelCap;
  StartSequence(OnLevelCompleteCall());
}

// Works out the earnings, adds them to the stored cash and fills the panel of the given outcome.
// Each call pays again, so it must run once per outcome. A completed level with 50 cash, 6 kills
// and 2 head shots earns 50 + 60 + 20 = 130.
void GameManager::FillResultLines(bool completed) {
  const int kills = Constants::killCounter;
  const int headShots = Constants::headShotCounter;
  const int cash = Constants::levelCash;
  const int headShotWorth = completed ? 10 : 20;
  levelEarning = cash + 10 * kills + headShotWorth * headShots;
  Constants::SetCash(Constants::GetCash() + levelEarning);
  Show(completed ? totalTerroristsKilled : LF_totalTerroristsKilled, kills);
  Show(completed ? totalAmountForTerrorists : LF_totalAmountForTerrorists, 10 * kills);
  Show(completed ? totalHeadShots : LF_totalHeadShots, headShots);
  Show(completed ? totalAmountForHeadShots : LF_totalAmountForHeadShots, headShotWorth * headShots);
  Show(completed ? totalCashCollected : LF_totalCashCollected, cash);
  Show(completed ? totalEarning : LF_totalEarning, levelEarning);
  // Cleared last, once the amount is in the stored cash and on the panel.
  Constants::levelCash = 0;
}

engine::Sequence GameManager::OnLevelCompleteCall() {
  co_await engine::RealSeconds{0.5f};
  ShowObject(levelCompleteDialogue);
  HideObject(sirenSound);
  FillResultLines(true);
}

// Mode and level were already advanced by OnLevelComplete, so they describe the level to play
// next: after Desert's last level this takes the City branch and loads Map2.
void GameManager::OnNextButtonCall() {
  Click();
  const std::string mode = Constants::GetMode();
  if (mode == "Desert") {
    if (dataAnalysis::instance) dataAnalysis::instance->SetLevel_StartEvent(mode, std::to_string(Constants::levelSelected));
    StartSequence(LoadScene("Map1"));
  } else if (mode == "City") {
    if (Constants::GetLevelIndex() >= cityFinished) {
      // Puts the stored index back to 7, a playable level, so the finished mark does not outlast
      // this press.
      Constants::SetLevelIndex(lastLevel);
      HideObject(levelCompleteDialogue);
      ShowObject(finalObjectivePanel);
    } else {
      if (dataAnalysis::instance) {
        dataAnalysis::instance->SetLevel_StartEvent(mode, std::to_string(Constants::levelSelected));
      }
      StartSequence(LoadScene("Map2"));
    }
  }
  if (int* reached = ReachedLevel(); reached && *reached > reachedLevelCap) *reached = reachedLevelCap;
}

void GameManager::BonusRewardAd() {
  Click();
  // The rewarded-video service is persistent from the main menu on; a level started on its own
  // (a test, --scene) has none, and the button does nothing there.
  if (ServicesManager::Instance) ServicesManager::Instance->ShowRewardAd(1);
}

// The parser is told not to throw and to accept comments in the JSON. A missing or malformed file
// therefore yields a value that is not an object, which ends in the log line and an empty text, as
// a missing key does.
std::string GameManager::FinalObjectiveLink() {
  const std::filesystem::path file = engine::Engine::current().options().contentFolder / "settings.json";
  std::ifstream stream(file);
  const nlohmann::json settings = nlohmann::json::parse(stream, nullptr, false, true);
  if (settings.is_object() && settings.contains("finalObjectiveLink") && settings["finalObjectiveLink"].is_string()) {
    return settings["finalObjectiveLink"].get<std::string>();
  }
  engine::Log(file.string() + ": no \"finalObjectiveLink\" text; the final panel's link opens nothing");
  return {};
}

void GameManager::OnFinalObjectiveNext() {
  const std::string link = FinalObjectiveLink();
  if (!link.empty()) engine::Application::OpenURL(link);
}

// Does nothing once an outcome has begun, so dying after the objective is met neither reports a
// failure nor pays a second time.
void GameManager::OnLevelFail() {
  if (!BeginOutcome()) return;
  if (dataAnalysis::instance) {
    dataAnalysis::instance->SetLevel_CompletedEvent(Constants::GetMode(), std::to_string(Constants::GetLevelIndex()),
                                                    false);
  }
  StartSequence(LevelFailCall());
}

engine::Sequence GameManager::LevelFailCall() {
  // The player goes at once, while the panel and the payment wait two seconds of real time.
  HideObject(mainPlayer);
  co_await engine::RealSeconds{2.0f};
  ShowObject(levelFailDialogue);
  FillResultLines(false);
  // SendBackup stores the wave's index plus one, so this is the number of waves sent and the
  // latest one sits at sent - 1. With 2 sent, enemyBackupGroup[1] is hidden. Zero means no wave
  // has come, and the step is skipped.
  const int sent = Constants::currentEnemyBackup;
  if (sent >= 1) {
    HideObject(sirenSound);
    if (sent <= static_cast<int>(enemyBackupGroup.size())) HideObject(enemyBackupGroup[sent - 1]);
  }
  if (LevelDirector* director = RunningDirector()) {
    std::vector<engine::Handle<engine::GameObject>>& roots = director->LevelRoots();
    // A failure leaves levelSelected alone, so it still names the level just played; the range
    // check covers a director with fewer roots.
    const int level = Constants::levelSelected;
    if (level >= 0 && level < static_cast<int>(roots.size())) HideObject(roots[level]);
  }
}

// A time scale of zero stops game time, and isPaused also holds StartCountDown. The siren is
// paused separately, and the figures are copied to the panel once, at the press.
void GameManager::OnPauseButtonClick() {
  Click();
  ShowObject(pausePanel);
  if (engine::AudioSource* siren = SirenAudio(sirenSound)) siren->Pause();
  isPaused = true;
  engine::Time::SetTimeScale(0.0f);
  Show(pauseTerroristsKilled, Constants::killCounter);
  Show(pauseTotalTerrorists, Constants::totalEnemies);
  Show(pauseCashCollected, Constants::levelCash);
}

void GameManager::OnResumeButtonClick() {
  Click();
  engine::Time::SetTimeScale(1.0f);
  HideObject(pausePanel);
  isPaused = false;
  // A siren hidden in the meantime stays silent. If UnPause leaves the clip not playing, Play
  // starts it afresh.
  if (sirenSound && sirenSound->activeInHierarchy()) {
    if (engine::AudioSource* siren = SirenAudio(sirenSound)) {
      siren->UnPause();
      if (!siren->isClipPlaying()) siren->Play();
    }
  }
}

void GameManager::OnRestartButtonClick() {
  Click();
  if (dataAnalysis::instance) {
    dataAnalysis::instance->setLevel_RestartEvent(Constants::GetMode(), std::to_string(Constants::GetLevelIndex()));
  }
  // Reloads whichever scene is active; the stored level index is not touched, so the same level is
  // selected again.
  StartSequence(LoadScene(engine::Engine::current().scenes().activeSceneName()));
}

void GameManager::OnMainMenuButtonClick() {
  Click();
  StartSequence(LoadScene("MainMenu"));
}

void GameManager::OnSettingsButtonClick() {
  Click();
  ShowObject(settingScreen);
}

void GameManager::OnSettingCloseClick() {
  Click();
  HideObject(settingScreen);
}

// Not a coroutine itself: it hands back the shared loader's sequence, which the caller must pass
// to StartSequence for the load to run.
engine::Sequence GameManager::LoadScene(std::string sceneName) {
  return LoadBehindLoadingPanel(std::move(sceneName), loadingPanel, loadingSlider);
}
