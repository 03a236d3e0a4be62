/*
 * Translates outcomes to and from their command-line words through one shared table, so both
 * directions agree.
 */
#include "platform/ads/AdsOutcome.h"

#include <array>
#include <utility>

namespace ads {
namespace {

constexpr std::array<std::pair<AdsOutcome, std::string_view>, 3> names{
    {{AdsOutcome::Watch, "watch"}, {AdsOutcome::Close, "close"}, {AdsOutcome::Fail, "fail"}}};

}  // namespace

std::string_view NameOf(AdsOutcome outcome) {
  for (const auto& [value, name] : names) {
    if (value == outcome) return name;
  }
  return "unknown";
}

// The match is exact and case-sensitive: "close" gives Close, while "Close" gives nullopt.
std::optional<AdsOutcome> AdsOutcomeNamed(std::string_view name) {
  for (const auto& [value, text] : names) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace ads
