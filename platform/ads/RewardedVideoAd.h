#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace ads {

class AdNetwork;
class NetworkThread;
class VideoPlayer;
struct VideoCreative;

// The completed and closed events carry nothing beyond their sender.
struct AdEventArgs {};

struct AdFailedToLoadEventArgs {
  std::string message;  // the network's reason, e.g. "No fill"
};

// The SDK's rewarded-video object: loads one video at a time from the network and shows it.
// Its events are raised on the SDK's thread, never the caller's: OnAdCompleted when a video has
// been watched to the end, then OnAdClosed when it leaves the screen (after a completion or an
// early close), and OnAdFailedToLoad when a load brings no video.
class RewardedVideoAd {
 public:
  AdEvent<RewardedVideoAd, AdEventArgs> OnAdCompleted;
  AdEvent<RewardedVideoAd, AdEventArgs> OnAdClosed;
  AdEvent<RewardedVideoAd, AdFailedToLoadEventArgs> OnAdFailedToLoad;

  // From any thread. The network answers after its load delay: a video (IsLoaded turns true)
  // or OnAdFailedToLoad. Before the SDK is initialised every load fails. A load while another
  // is under way or a video is loaded or on screen is ignored, as the network would.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  // From any thread.
  bool IsLoaded() const;
  // The thread that draws the game: puts the loaded video on screen; nothing without one.
  void Show();

 private:
  friend class MobileAds;
  enum class State { Empty, Loading, Loaded, Showing };

  RewardedVideoAd(NetworkThread& thread, AdNetwork& network, VideoPlayer& player, double loadDelaySeconds,
                  const std::atomic<bool>& initialised);
  // The SDK's thread: the network's answer to the load under way.
  void Answer(const std::string& adUnitId);
  void Fail(std::string message);

  NetworkThread& thread;
  AdNetwork& network;
  VideoPlayer& player;
  const double loadDelaySeconds;
  const std::atomic<bool>& initialised;
  mutable std::mutex mutex;  // guards the two below
  State state = State::Empty;
  std::shared_ptr<const VideoCreative> loaded;
};

}  // namespace ads
