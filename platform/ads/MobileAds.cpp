/*
 * Joins the ad network, its thread, the video player and the rewarded video into one engine
 * service. The constructor taking the engine reads the configuration and picks the clock; after
 * that BeginFrame advances the video and, in a simulated run, the clock. Videos nobody watches are
 * also closed here, as the simulated outcome dictates.
 */
#include "platform/ads/MobileAds.h"

#include "platform/ads/ConfigObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace ads {
namespace {

// A network that cannot be configured never stops the game: its videos just never load.
NetworkConfig ReadConfigOrProblem(const std::filesystem::path& file) {
  // The problem text travels in the configuration, where AdNetwork::Load checks it first and fails
  // each load with it.
  try {
    return ReadNetworkConfig(file);
  } catch (const ConfigError& error) {
    engine::Log(std::string("ads: ") + error.what() + "; no rewarded video can be loaded");
    NetworkConfig unusable;
    unusable.problem = error.what();
    return unusable;
  }
}

}  // namespace

MobileAds& MobileAds::Current() { return engine::Engine::current().Service<MobileAds>(); }

MobileAds::MobileAds(engine::Engine& engine)
    : MobileAds(ReadConfigOrProblem(engine.options().contentFolder / configFile),
                engine.options().headless ? NetworkThread::Clock::Simulated : NetworkThread::Clock::Real,
                engine.options().seed) {
  // BeginFrame subtracts this, so the simulated clock counts from this service's construction.
  clockStart = engine::Time::realtimeAsDouble();
  if (engine.options().headless) SimulateOutcome(AdsOutcome::Watch);
}

MobileAds::MobileAds(NetworkConfig config, NetworkThread::Clock clock, unsigned seed)
    : network(std::move(config), seed),
      simulatedClock(clock == NetworkThread::Clock::Simulated),
      rewardedVideo(thread, network, player, network.config().loadDelaySeconds, initialised),
      thread(clock) {}

MobileAds::~MobileAds() = default;

void MobileAds::Initialize(std::function<void()> onComplete) {
  thread.PostAfter(network.config().initializationDelaySeconds, [this, onComplete = std::move(onComplete)] {
    // Set before the callback, so onComplete runs with the flag already true.
    initialised = true;
    if (onComplete) onComplete();
  });
}

void MobileAds::AdvanceVideo(double seconds) {
  player.Advance(seconds);
  const std::optional<AdsOutcome> outcome = network.outcome();
  if (!outcome) return;
  // Nobody watches: a watched video is closed as soon as it has ended, an early close comes
  // halfway through.
  if (*outcome == AdsOutcome::Watch && player.phase() == VideoPlayer::Phase::Ended) player.PressClose();
  // A 30-second video is closed on the first step that reaches 15 seconds.
  if (*outcome == AdsOutcome::Close && player.phase() == VideoPlayer::Phase::Playing &&
      player.elapsed() >= player.video()->lengthSeconds / 2) {
    player.PressClose();
    player.ConfirmClose();
  }
}

void MobileAds::BeginFrame() {
  AdvanceVideo(engine::Time::unscaledDeltaTime());
  // Passes the total time since clockStart, not the frame's step.
  if (simulatedClock) AdvanceClock(engine::Time::realtimeAsDouble() - clockStart);
}

}  // namespace ads
