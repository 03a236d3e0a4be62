/*
 * Takes one video at a time through Empty, Loading, Loaded and Showing, under a mutex because the
 * answer to a load and the showing happen on different threads. LoadAd posts Answer or Fail to the
 * SDK's thread. Show hands the video to the player, whose two callbacks post the events back to
 * that thread. Events are raised with the mutex released, so a handler can call LoadAd.
 */
#include "platform/ads/RewardedVideoAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/NetworkThread.h"
#include "platform/ads/VideoPlayer.h"
#include "platform/engine/Log.h"

namespace ads {

RewardedVideoAd::RewardedVideoAd(NetworkThread& thread, AdNetwork& network, VideoPlayer& player,
                                 double loadDelaySeconds, const std::atomic<bool>& initialised)
    : thread(thread), network(network), player(player), loadDelaySeconds(loadDelaySeconds), initialised(initialised) {}

// The network serves every request the same videos: the request carries no targeting.
void RewardedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  {
    std::lock_guard lock(mutex);
    // Test and change share one lock, so of two calls at the same moment just one posts a load.
    if (state != State::Empty) return;
    state = State::Loading;
  }
  if (!initialised) {
    thread.PostAfter(0.0, [this] { Fail("The Mobile Ads SDK is not initialised"); });
    return;
  }
  thread.PostAfter(loadDelaySeconds, [this, adUnitId] { Answer(adUnitId); });
}

bool RewardedVideoAd::IsLoaded() const {
  std::lock_guard lock(mutex);
  return state == State::Loaded;
}

void RewardedVideoAd::Show() {
  std::shared_ptr<const VideoCreative> video;
  {
    std::lock_guard lock(mutex);
    if (state != State::Loaded) {
      engine::Log("ads: Show() with no rewarded video loaded");
      return;
    }
    state = State::Showing;
    video = std::move(loaded);
  }
  player.Play(
      std::move(video), [this] { thread.PostAfter(0.0, [this] { OnAdCompleted.Raise(*this, AdEventArgs{}); }); },
      [this] {
        {
          // Empty before the closed event is posted, or a handler that loads the next video at
          // once would be ignored.
          std::lock_guard lock(mutex);
          state = State::Empty;
        }
        thread.PostAfter(0.0, [this] { OnAdClosed.Raise(*this, AdEventArgs{}); });
      });
}

void RewardedVideoAd::Answer(const std::string& adUnitId) {
  AdNetwork::Answer answer = network.Load(adUnitId);
  if (!answer.video) {
    Fail(std::move(answer.failure));
    return;
  }
  std::lock_guard lock(mutex);
  loaded = std::move(answer.video);
  state = State::Loaded;
}

void RewardedVideoAd::Fail(std::string message) {
  {
    std::lock_guard lock(mutex);
    state = State::Empty;
  }
  OnAdFailedToLoad.Raise(*this, AdFailedToLoadEventArgs{std::move(message)});
}

}  // namespace ads
