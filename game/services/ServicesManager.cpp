/*
 * Carries the outcome of a rewarded video from the SDK's thread into the frame loop.
 * RecordCompletedVideo and RecordClosedVideo just set fields under handOff; Update polls for the
 * close and then runs OutMainThread, which pays a completed video before requesting the next one.
 * A completion by itself does not wake Update, so the reward waits until the close is recorded
 * too.
 */
#include "game/services/ServicesManager.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "game/menus/MainMenuManager.h"
#include "game/services/AdmobAdsService.h"
#include "game/services/PersistentInstance.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Text.h"

ServicesManager* ServicesManager::Instance = nullptr;
std::mutex ServicesManager::handOff;

namespace {

const engine::Registration<ServicesManager> registration(
    "ServicesManager", [](engine::TypeBuilder<ServicesManager>& type) {
      type.Method("ShowRewardAd", &ServicesManager::ShowRewardAd);
    });

// `value` + `add`, or nullopt where an int cannot hold it.
std::optional<int> Added(int value, int add) {
  int sum = 0;
  // The builtin returns true on overflow, so the wrapped sum is never handed out.
  if (__builtin_add_overflow(value, add, &sum)) return std::nullopt;
  return sum;
}

}  // namespace

void ServicesManager::Awake() {
  // BecomePersistentInstance writes Instance, which the SDK's thread reads through the Record
  // functions.
  std::lock_guard lock(handOff);
  BecomePersistentInstance(Instance, this);
}

void ServicesManager::OnDestroy() {
  std::lock_guard lock(handOff);
  if (Instance == this) Instance = nullptr;
}

void ServicesManager::Update() {
  if (Instance != this) return;
  {
    std::lock_guard lock(handOff);
    if (!outOfMainThread) return;
    // Cleared before the work starts, so a close recorded during OutMainThread raises the flag
    // again for the next frame. The inner scope must end first: HandleRewardAdComplete locks the
    // same mutex, and std::mutex is not recursive.
    outOfMainThread = false;
  }
  engine::Log("calliung main thread");
  OutMainThread();
}

void ServicesManager::ShowRewardAd(int) {
  if (!AdmobAdsService::Instance) {
    engine::Log("rewarded video asked for, but there is no ads service");
    return;
  }
  AdmobAdsService::Instance->showRewardAd(1);
}

void ServicesManager::OutMainThread() {
  bool completed = false;
  {
    std::lock_guard lock(handOff);
    completed = rewardCompleted;
  }
  if (completed) HandleRewardAdComplete();
  // Reached whether or not a reward was due, so a video closed early is also followed by a new
  // request.
  if (AdmobAdsService* ads = AdmobAdsService::Instance) {
    ads->RewardAdRequested = false;
    ads->RequestRewardBasedVideo();
  }
}

void ServicesManager::HandleRewardAdComplete() {
  int watched = 0;
  {
    std::lock_guard lock(handOff);
    // Checked again under the lock, which makes a call without a pending reward do nothing.
    if (!rewardCompleted) return;
    rewardCompleted = false;
    watched = std::exchange(watchedVideos, 0);
  }
  engine::Log("handling reward ad completed");
  if (DataManager::instance) DataManager::instance->mData.totalWatchedRewardAds += watched;

  // Cash that could not grow by the reward stays at the most an int holds.
  const int cash = Added(Constants::GetCash(), rewardCash).value_or(std::numeric_limits<int>::max());
  // A balance of 250 is stored as 350; 2147483600 would overflow and is stored as 2147483647.
  Constants::SetCash(cash);
  if (MainMenuManager::instance) {
    MainMenuManager::instance->UpdateCash(cash);
  } else if (GameManager* level = GameManager::instance; level && level->totalEarning) {
    AddBonusToEarnings(*level->totalEarning);
  }
}

void ServicesManager::RecordCompletedVideo(int rewardNumber) {
  std::lock_guard lock(handOff);
  if (!Instance) return;
  Instance->watchedVideos += 1;
  Instance->rewardCompleted = true;
  Instance->rewardNumber = rewardNumber;
}

void ServicesManager::RecordClosedVideo() {
  std::lock_guard lock(handOff);
  if (Instance) Instance->outOfMainThread = true;
}

void ServicesManager::AddBonusToEarnings(engine::Text& totalEarning) {
  const std::string& shown = totalEarning.text;
  int earning = 0;
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), earning);
  // The whole text must parse: "350" becomes 450, while "350$" stops before the end and an empty
  // text reports an error.
  const std::optional<int> withBonus =
      error == std::errc() && end == shown.data() + shown.size() ? Added(earning, rewardCash) : std::nullopt;
  if (!withBonus) {
    engine::Log("the earnings figure \"" + shown + "\" is not a whole number; the " + std::to_string(rewardCash) +
                " cash of the video are credited but not added to it");
    return;
  }
  totalEarning.text = std::to_string(*withBonus);
}
