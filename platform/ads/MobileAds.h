#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsOutcome.h"
#include "platform/ads/NetworkConfig.h"
#include "platform/ads/NetworkThread.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/ads/VideoPlayer.h"
#include "platform/engine/FrameSystem.h"

namespace engine {
class Engine;
}

namespace ads {

// The mobile ads SDK: rewarded videos from a mediated network (simulated, as
// content/ads/network.json describes it), on a thread of the SDK's own.
//
//   sdk.Initialize([] { /* on the SDK's thread */ });
//   sdk.SetMediatedNetworkConsent(true);
//   RewardedVideoAd& video = sdk.RewardedVideo();
//   video.OnAdCompleted.Subscribe(...);  video.LoadAd(AdRequest{}, "ad-unit-id");
//   if (video.IsLoaded()) video.Show();  // the front end draws it over the game
//
// Initialisation and loads complete after the network's delays, and every callback and event
// arrives on the SDK's thread, never the caller's: completed always before closed.
//
// Built for a headless engine the SDK runs on the engine's simulated clock: what falls due
// during a frame is delivered at the start of the next one (and has been delivered when the
// frame's updates run), and nobody watches, so the outcome (--ads, default Watch) decides how
// every video ends. In a window the network answers on real time, fills at its fill rate, and
// the player watches or closes the video.
class MobileAds final : public engine::FrameSystem {
 public:
  // Under the content folder.
  static constexpr char configFile[] = "ads/network.json";

  // The SDK of the running engine, made on first use and kept until the engine ends.
  static MobileAds& Current();

  explicit MobileAds(engine::Engine& engine);
  // With the given network, on a clock that only AdvanceClock moves or on real time.
  MobileAds(NetworkConfig config, NetworkThread::Clock clock, unsigned seed = 0);
  ~MobileAds() override;

  // From any thread. `onComplete` runs on the SDK's thread after the initialisation delay.
  void Initialize(std::function<void()> onComplete);
  bool IsInitialized() const { return initialised; }
  // The mediated video network's data-protection consent (personalised ads).
  void SetMediatedNetworkConsent(bool consent) { mediatedConsent = consent; }
  bool MediatedNetworkConsent() const { return mediatedConsent; }

  RewardedVideoAd& RewardedVideo() { return rewardedVideo; }
  // What is on screen, for the front end that draws it and passes it the player's taps.
  VideoPlayer& Player() { return player; }
  const VideoPlayer& Player() const { return player; }
  const NetworkConfig& config() const { return network.config(); }

  // Who decides how videos end: an outcome (nobody watches), or nullopt (a player does).
  void SimulateOutcome(std::optional<AdsOutcome> outcome) { network.Simulate(outcome); }
  std::optional<AdsOutcome> SimulatedOutcome() const { return network.outcome(); }

  // Moves the video on by `seconds` of real time; with an outcome, the viewer acts on it.
  void AdvanceVideo(double seconds);
  // Simulated clock: moves it to `seconds` and returns once everything due has been delivered.
  void AdvanceClock(double seconds) { thread.AdvanceTo(seconds); }

  // Point 1 of a frame: the video and, headless, the simulated clock move on.
  void BeginFrame() override;

 private:
  VideoPlayer player;
  AdNetwork network;
  std::atomic<bool> initialised = false;
  std::atomic<bool> mediatedConsent = false;
  const bool simulatedClock;
  double clockStart = 0.0;  // the engine's real time when the SDK was made
  RewardedVideoAd rewardedVideo;
  // Last: its tasks reach everything above, so it ends (and drops what is not yet due) first.
  NetworkThread thread;
};

}  // namespace ads
