#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/ads/AdsOutcome.h"
#include "platform/ads/NetworkConfig.h"

namespace ads {

// The mediated network's side of a load: whether it has a video for the ad unit, and which.
class AdNetwork {
 public:
  // What a load brings back: a video, or why there is none.
  struct Answer {
    std::shared_ptr<const VideoCreative> video;
    std::string failure;
  };

  static constexpr char noFill[] = "No fill";

  AdNetwork(NetworkConfig config, unsigned seed);

  const NetworkConfig& config() const { return settings; }

  // From any thread. With an outcome (a run nobody watches) every load of a known ad unit
  // fills, unless the outcome is Fail; without one (a player watches) a load fills at the fill
  // rate.
  void Simulate(std::optional<AdsOutcome> outcome) { simulated = outcome; }
  std::optional<AdsOutcome> outcome() const { return simulated; }

  // The SDK's thread only.
  Answer Load(const std::string& adUnitId);

 private:
  const NetworkConfig settings;
  std::atomic<std::optional<AdsOutcome>> simulated;
  std::mt19937 random;
};

}  // namespace ads
