#pragma once
#include <atomic>
#include <future>
#include <string>

#include "platform/ads/RewardedVideoAd.h"
#include "platform/engine/Component.h"

// Wraps the ads SDK's rewarded video: initialises the SDK once per run, keeps a video loading,
// shows it when the player asks, and passes the SDK's completed and closed events on to
// ServicesManager. The first AdmobAdsService to wake becomes the Instance and survives scene
// changes; a copy woken later with another scene destroys its own object.
//
// The SDK raises its events on its own thread. The handlers below run there and touch only
// the atomics of this class and ServicesManager's hand-off; the initialisation's completion and
// a failed load's retry are taken up by Update, on the main thread.
class AdmobAdsService : public engine::Component {
 public:
  static AdmobAdsService* Instance;
  // A failed load is tried again after this long, twice as long after each failure in a row
  // up to the longest; a video found loaded starts again from the first.
  static constexpr float firstRetrySeconds = 1.0f;
  static constexpr float longestRetrySeconds = 60.0f;

  // Configuration, set in the scene: the ad unit every video is loaded from.
  std::string rewardedVideoAdUnitId;

  // A load is outstanding.
  std::atomic<bool> RewardAdRequested = false;
  // The reward tag of the video being shown.
  std::atomic<int> rewardNumber = 0;
  // The SDK's rewarded-video object, once the SDK is initialised.
  ads::RewardedVideoAd* rewardBasedVideo = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void showRewardAd(int rewardvalue);
  void RequestRewardBasedVideo();
  void initializeAdUnits();

  // The SDK's thread.
  void HandleRewardBasedVideoCompleted(const ads::RewardedVideoAd& sender, const ads::AdEventArgs& args);
  void HandleRewardBasedVideoClosed(const ads::RewardedVideoAd& sender, const ads::AdEventArgs& args);
  void RewardBasedVideo_OnAdFailedToLoad(const ads::RewardedVideoAd& sender, const ads::AdFailedToLoadEventArgs& args);

 private:
  void OnInitializationComplete();
  void ScheduleRetry();
  engine::Sequence RetryAfter(float seconds);
  void Unsubscribe();

  // Completed on the SDK's thread, taken up by Update.
  std::future<void> initialisation;
  // Set by the failed-to-load handler, taken up by Update.
  std::atomic<bool> loadFailed = false;
  float nextRetrySeconds = firstRetrySeconds;
  bool retryWaiting = false;
  ads::AdEvent<ads::RewardedVideoAd, ads::AdEventArgs>::Subscription completedSubscription = 0;
  ads::AdEvent<ads::RewardedVideoAd, ads::AdEventArgs>::Subscription closedSubscription = 0;
  ads::AdEvent<ads::RewardedVideoAd, ads::AdFailedToLoadEventArgs>::Subscription failedSubscription = 0;
};
