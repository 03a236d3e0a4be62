#pragma once
#include <optional>
#include <string_view>

namespace ads {

// How every video ends in a run with no player to watch it (headless runs and tests): watched
// to the end and closed, closed early, or never loaded because every load fails.
enum class AdsOutcome { Watch, Close, Fail };

// "watch", "close" or "fail", as the command line writes them.
std::string_view NameOf(AdsOutcome outcome);
std::optional<AdsOutcome> AdsOutcomeNamed(std::string_view name);

}  // namespace ads
