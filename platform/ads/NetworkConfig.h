#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/VideoCreative.h"

namespace ads {

// The simulated ad network behind the SDK, as content/ads/network.json describes it: how long
// it takes to answer, how often it has a video, and the ad units it serves with their videos.
struct NetworkConfig {
  double initializationDelaySeconds = 0.0;
  double loadDelaySeconds = 0.0;
  double fillRate = 1.0;  // the share of loads that find a video, in a game a player watches
  std::map<std::string, std::shared_ptr<const VideoCreative>> adUnits;
  // Set when the file could not be used: the network then fails every load with it.
  std::string problem;
};

// Reads the file and the videos it names (paths relative to the file). Throws ConfigError,
// naming the file and the field.
NetworkConfig ReadNetworkConfig(const std::filesystem::path& file);

}  // namespace ads
