/*
 * Gates analytics calls behind an asynchronous dependency check. Start launches the check and
 * keeps a future; Update polls it each frame and passes the result to OnDependencyCheck, which on
 * success enables collection, opens the canWork gate and sends the user properties. The public
 * event methods test canWork first, then send to the SDK and write a matching log line. Level
 * events share LogLevelEvent, which gives them the same two parameters.
 */
#include "game/services/dataAnalysis.h"

#include <chrono>
#include <memory>

#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

using analytics::Analytics;
using analytics::DependencyStatus;

dataAnalysis* dataAnalysis::instance = nullptr;

void dataAnalysis::Awake() {
  if (instance && instance != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void dataAnalysis::Start() {
  // A discarded copy still starts before its destruction at the end of the frame; the check is
  // asked for once per run.
  if (instance != this) return;
  engine::Log("data analysis start");
  // A std::promise cannot be copied, so the callback holds it through a shared_ptr and stays
  // copyable itself.
  auto outcome = std::make_shared<std::promise<DependencyStatus>>();
  // The future is taken before the callback is handed over, so even an immediate reply waits in
  // the shared state until Update collects it.
  dependencyCheck = outcome->get_future();
  Analytics::Current().CheckAndFixDependenciesAsync([outcome](DependencyStatus status) { outcome->set_value(status); });
}

void dataAnalysis::Update() {
  // valid() is false before Start has run and again once the result is taken. The zero wait polls
  // without holding up the frame.
  if (!dependencyCheck.valid() || dependencyCheck.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  // get() leaves the future invalid, so the outcome is handled once and later frames return early.
  OnDependencyCheck(dependencyCheck.get());
}

void dataAnalysis::OnDestroy() {
  // A discarded copy also ends up here and must not clear the pointer to the surviving object.
  if (instance == this) instance = nullptr;
}

void dataAnalysis::OnDependencyCheck(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    canWork = false;
    engine::Log(std::string("analytics is unavailable: its dependency check reported ") +
                analytics::StatusName(status));
    return;
  }
  Analytics::Current().SetAnalyticsCollectionEnabled(true);
  // Has to come before SetProperties, which returns at once while canWork is false.
  canWork = true;
  SetProperties();
  engine::Log("Initialized  Data Analytics");
}

void dataAnalysis::Set_CustomSession(bool end) {
  if (!canWork) return;
  const char* eventName = end ? "CustomSession_End" : "CustomSession_Start";
  Analytics::Current().LogEvent(eventName);
  DebugEvent(eventName);
}

void dataAnalysis::SetLevel_StartEvent(std::string mode, std::string LevelNumber) {
  if (!canWork) return;
  LogLevelEvent("Level_Start", mode, LevelNumber);
}

void dataAnalysis::SetLevel_CompletedEvent(std::string mode, std::string LevelNumber, bool win) {
  if (!canWork) return;
  LogLevelEvent("Level_Complete", mode, LevelNumber);
  // A finished level sends two events: a win gives Level_Complete and then Level_Won, a loss
  // Level_Complete and then Level_Lost.
  LogLevelEvent(win ? "Level_Won" : "Level_Lost", mode, LevelNumber);
}

void dataAnalysis::SetLevelCompleteFunnel(int levelsNumber) {
  if (!canWork) return;
  // The count is part of the event name, so 5 sends Completed_5_Levels; the log line keeps one
  // fixed name for every count.
  Analytics::Current().LogEvent("Completed_" + std::to_string(levelsNumber) + "_Levels");
  DebugEvent("Level_Complete_Funnel");
}

void dataAnalysis::setLevel_RestartEvent(std::string mode, std::string LevelNumber) {
  if (!canWork) return;
  LogLevelEvent("Level_Restart", mode, LevelNumber);
}

void dataAnalysis::SpentCash(int amount, std::string itemName) {
  if (!canWork) return;
  Analytics& sdk = Analytics::Current();
  sdk.LogEvent(Analytics::eventSpendVirtualCurrency, Analytics::parameterVirtualCurrencyName, "Cash");
  // Second event under the same name: the first carries the currency name, this one the amount and
  // the item. itemName is moved from here and must not be read afterwards.
  sdk.LogEvent(Analytics::eventSpendVirtualCurrency,
               {{"amount", static_cast<int64_t>(amount)}, {"Item_Name", std::move(itemName)}});
  DebugEvent("SpentCash");
}

void dataAnalysis::setRewardAdOrdered() {
  if (!canWork) return;
  Analytics::Current().LogEvent("Reward_Ad_Ordered");
  DebugEvent("Reward_Ad_Ordered");
}

void dataAnalysis::setRewardAdStarted() {
  if (!canWork) return;
  Analytics::Current().LogEvent("Reward_Ad_Start");
  DebugEvent("Reward_Ad_Start");
}

void dataAnalysis::SetProperties() {
  if (!canWork) return;
  Analytics& sdk = Analytics::Current();
  // Sent ahead of the record check because the cash comes from Constants and does not need
  // DataManager. The properties are snapshots: later changes reach the SDK when SetProperties runs
  // again.
  sdk.SetUserProperty("Coins", std::to_string(Constants::GetCash()));
  if (!DataManager::instance) {
    engine::Log("User Properties: there is no save record, so only Coins is set");
    return;
  }
  const PlayerData& record = DataManager::instance->mData;
  sdk.SetUserProperty("Total_Reward_Ads_Watched", std::to_string(record.totalWatchedRewardAds));
  // Rewarded videos are the only ads the game shows.
  sdk.SetUserProperty("Total_Watched_Ads", std::to_string(record.totalWatchedRewardAds));
  sdk.SetUserProperty("Number_Of_Playedgames", std::to_string(record.noPlayedGames));
  engine::Log("User Properties is set");
}

void dataAnalysis::DebugEvent(std::string eventName) {
  if (!canWork) return;
  engine::Log(eventName + "  Event");
}

void dataAnalysis::LogLevelEvent(const std::string& eventName, const std::string& mode,
                                 const std::string& levelNumber) {
  // Does not test canWork before sending, so a new caller has to do so, as the level methods above
  // do.
  Analytics::Current().LogEvent(eventName, {{"mode", mode}, {"levelNumber", levelNumber}});
  DebugEvent(eventName);
}

namespace {
const engine::Registration<dataAnalysis> registration("dataAnalysis", {});
}  // namespace
