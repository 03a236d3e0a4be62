/*
 * Decides each load by checking the configuration, the ad unit and then the fill, so the first
 * obstacle gives the failure text.
 */
#include "platform/ads/AdNetwork.h"

namespace ads {

AdNetwork::AdNetwork(NetworkConfig config, unsigned seed) : settings(std::move(config)), random(seed) {}

AdNetwork::Answer AdNetwork::Load(const std::string& adUnitId) {
  if (!settings.problem.empty()) return Answer{nullptr, "The ad network is not configured: " + settings.problem};
  const auto unit = settings.adUnits.find(adUnitId);
  if (unit == settings.adUnits.end()) return Answer{nullptr, "Ad unit \"" + adUnitId + "\" is not on the network"};
  // Read once, since another thread may change it between the test and the dereference.
  const std::optional<AdsOutcome> forced = simulated;
  const bool fills = forced ? *forced != AdsOutcome::Fail
                            : std::uniform_real_distribution<double>(0.0, 1.0)(random) < settings.fillRate;
  if (!fills) return Answer{nullptr, noFill};
  return Answer{unit->second, ""};
}

}  // namespace ads
