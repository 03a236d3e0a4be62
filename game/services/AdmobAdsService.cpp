/*
 * Runs the rewarded-video cycle between the ads SDK and the game. Start begins the SDK's
 * initialisation, and Update picks up its completion, which fetches the video object, requests a
 * video and subscribes the handlers. Handlers pass results to ServicesManager or raise a flag;
 * Update turns a failure flag into a delayed retry. Only the surviving Instance does this work.
 */
#include "game/services/AdmobAdsService.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "game/services/PersistentInstance.h"
#include "game/services/ServicesManager.h"
#include "game/services/dataAnalysis.h"
#include "game/storage/DataManager.h"
#include "platform/ads/MobileAds.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"

AdmobAdsService* AdmobAdsService::Instance = nullptr;

namespace {

const engine::Registration<AdmobAdsService> registration(
    "AdmobAdsService", [](engine::TypeBuilder<AdmobAdsService>& type) {
      type.Field("rewardedVideoAdUnitId", &AdmobAdsService::rewardedVideoAdUnitId)
          .Check([](const AdmobAdsService& service, engine::CheckReport& report) {
            if (service.rewardedVideoAdUnitId.empty()) {
              report.Problem("rewardedVideoAdUnitId", "names no ad unit: rewarded videos could never load");
            }
          });
    });

// Drops any fraction: 1.5 gives "1 s".
std::string SecondsText(float seconds) { return std::to_string(static_cast<int>(seconds)) + " s"; }

}  // namespace

void AdmobAdsService::Awake() { BecomePersistentInstance(Instance, this); }

void AdmobAdsService::OnDestroy() {
  // A discarded copy must leave the survivor's pointer and subscriptions alone.
  if (Instance != this) return;
  Unsubscribe();
  Instance = nullptr;
}

void AdmobAdsService::Start() {
  // A discarded copy still starts before its destruction at the end of the frame.
  if (Instance != this) return;
  if (DataManager::instance && DataManager::instance->InitializedAdMob) return;
  // Shared because a std::promise cannot be copied, while the callback holding it may be, and
  // because it must outlive Start until the callback runs.
  auto completed = std::make_shared<std::promise<void>>();
  initialisation = completed->get_future();
  ads::MobileAds::Current().Initialize([completed] { completed->set_value(); });
}

void AdmobAdsService::Update() {
  if (Instance != this) return;
  // A zero wait only polls, so the frame is not held up while the SDK initialises.
  if (initialisation.valid() && initialisation.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // Taking the result leaves the future invalid, so the completion is handled once.
    initialisation.get();
    OnInitializationComplete();
  }
  // Reads and clears the flag in one atomic step, so a failure raised at the same moment is not
  // lost between the two.
  if (loadFailed.exchange(false)) ScheduleRetry();
}

void AdmobAdsService::OnInitializationComplete() {
  if (DataManager::instance) DataManager::instance->InitializedAdMob = true;
  initializeAdUnits();
}

void AdmobAdsService::initializeAdUnits() {
  ads::MobileAds& sdk = ads::MobileAds::Current();
  // The player is not asked.
  sdk.SetMediatedNetworkConsent(true);
  rewardBasedVideo = &sdk.RewardedVideo();
  RequestRewardBasedVideo();
  if (!rewardBasedVideo) return;
  completedSubscription = rewardBasedVideo->OnAdCompleted.Subscribe(
      [this](const auto& sender, const auto& args) { HandleRewardBasedVideoCompleted(sender, args); });
  closedSubscription = rewardBasedVideo->OnAdClosed.Subscribe(
      [this](const auto& sender, const auto& args) { HandleRewardBasedVideoClosed(sender, args); });
  failedSubscription = rewardBasedVideo->OnAdFailedToLoad.Subscribe(
      [this](const auto& sender, const auto& args) { RewardBasedVideo_OnAdFailedToLoad(sender, args); });
}

// Waits for a handler under way on the SDK's thread, so none outlives the service.
void AdmobAdsService::Unsubscribe() {
  // Null until initialisation has completed, when there are no subscriptions to remove.
  if (!rewardBasedVideo) return;
  rewardBasedVideo->OnAdCompleted.Unsubscribe(completedSubscription);
  rewardBasedVideo->OnAdClosed.Unsubscribe(closedSubscription);
  rewardBasedVideo->OnAdFailedToLoad.Unsubscribe(failedSubscription);
}

void AdmobAdsService::RequestRewardBasedVideo() {
  if (RewardAdRequested) return;
  // Before the SDK is initialised there is nothing to load from; its initialisation asks for
  // the first video.
  if (!rewardBasedVideo) return;
  // Marked before the load goes out: its failure, on the SDK's thread, may come back at once
  // and must find the mark to clear.
  RewardAdRequested = true;
  engine::Log("Requesting reward ad");
  rewardBasedVideo->LoadAd(ads::AdRequest{}, rewardedVideoAdUnitId);
}

void AdmobAdsService::showRewardAd(int rewardvalue) {
  // Stored before the video is shown, because the completed handler reads it on the SDK's thread.
  rewardNumber = rewardvalue;
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    // A loaded video ends the run of failures, so the next failure waits 1 s again.
    nextRetrySeconds = firstRetrySeconds;
    rewardBasedVideo->Show();
    if (dataAnalysis::instance) dataAnalysis::instance->setRewardAdStarted();
  } else {
    // Nothing is shown this time; the player has to ask again once a video has loaded.
    RequestRewardBasedVideo();
  }
  // Recorded whether or not a video was ready, unlike the started mark above.
  if (dataAnalysis::instance) dataAnalysis::instance->setRewardAdOrdered();
}

void AdmobAdsService::HandleRewardBasedVideoCompleted(const ads::RewardedVideoAd&, const ads::AdEventArgs&) {
  ServicesManager::RecordCompletedVideo(rewardNumber);
  engine::Log("end of complete video function");
}

void AdmobAdsService::HandleRewardBasedVideoClosed(const ads::RewardedVideoAd&, const ads::AdEventArgs&) {
  ServicesManager::RecordClosedVideo();
}

void AdmobAdsService::RewardBasedVideo_OnAdFailedToLoad(const ads::RewardedVideoAd&,
                                                        const ads::AdFailedToLoadEventArgs& args) {
  engine::Log("Reward Ad Failed to load: " + args.message);
  // Lowered before the failure is announced; otherwise a retry could find the mark still up and be
  // turned away by RequestRewardBasedVideo.
  RewardAdRequested = false;
  loadFailed = true;
}

// With no network every load fails at once: spaced out, the retries never become a busy loop.
void AdmobAdsService::ScheduleRetry() {
  // One wait at a time: a failure during a wait neither starts a second one nor doubles the delay.
  if (retryWaiting) return;
  retryWaiting = true;
  engine::Log("Reward ad requested again in " + SecondsText(nextRetrySeconds));
  StartSequence(RetryAfter(nextRetrySeconds));
  // Doubled after this wait has taken its value, so failures in a row wait 1, 2, 4, 8, 16, 32 and
  // then 60 s each time.
  nextRetrySeconds = std::min(nextRetrySeconds * 2.0f, longestRetrySeconds);
}

engine::Sequence AdmobAdsService::RetryAfter(float seconds) {
  co_await engine::RealSeconds{seconds};
  // Cleared before the request, so that if this load fails too, the next wait can be scheduled.
  retryWaiting = false;
  RequestRewardBasedVideo();
}
