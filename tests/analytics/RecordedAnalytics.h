#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/Parameter.h"

namespace testing_support {

// What an analytics database holds, read with plain SQL as any other program would. A missing
// file holds nothing.
struct RecordedEvent {
  std::string name;
  std::vector<analytics::Parameter> parameters;
  bool operator==(const RecordedEvent&) const = default;
};

// Every event in the order it was recorded; a parameter's value is an integer exactly when
// SQLite stores it as one.
std::vector<RecordedEvent> RecordedEvents(const std::filesystem::path& database);
// Every user property set, in order, as (name, value).
std::vector<std::pair<std::string, std::string>> RecordedUserProperties(const std::filesystem::path& database);

void PrintTo(const RecordedEvent& event, std::ostream* out);

}  // namespace testing_support

namespace analytics {
void PrintTo(const Parameter& parameter, std::ostream* out);
}  // namespace analytics
