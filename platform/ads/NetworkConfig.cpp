/*
 * Reads the network's description strictly, refusing fields it does not know, and loads each video
 * an ad unit names straight away, so a fault in one video's file fails the whole read.
 */
#include "platform/ads/NetworkConfig.h"

#include "platform/ads/ConfigObject.h"

namespace ads {
namespace {

constexpr double longestDelay = 60.0;

}  // namespace

NetworkConfig ReadNetworkConfig(const std::filesystem::path& file) {
  const ConfigObject root = ConfigObject::ReadFile(file);
  root.RefuseOthers({"initializationDelaySeconds", "loadDelaySeconds", "fillRate", "adUnits"});
  NetworkConfig config;
  config.initializationDelaySeconds = root.Number("initializationDelaySeconds", 0.0, longestDelay);
  config.loadDelaySeconds = root.Number("loadDelaySeconds", 0.0, longestDelay);
  config.fillRate = root.Number("fillRate", 0.0, 1.0);
  for (const auto& [id, unit] : root.Members("adUnits")) {
    unit.RefuseOthers({"video"});
    // Paths start from the network file's own folder: for `ads/network.json`, `videos/a.json`
    // becomes `ads/videos/a.json`.
    const std::filesystem::path video = file.parent_path() / unit.Text("video");
    config.adUnits[id] = std::make_shared<const VideoCreative>(ReadVideoCreative(video));
  }
  if (config.adUnits.empty()) root.Fail("adUnits", "must name at least one ad unit");
  return config;
}

}  // namespace ads
