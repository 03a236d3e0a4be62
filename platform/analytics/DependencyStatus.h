#pragma once

namespace analytics {

// The outcome of the SDK's dependency check. Only Available lets the SDK work.
enum class DependencyStatus {
  Available,
  // No database can be kept in the data folder.
  UnavailableStorage,
  UnavailableOther,
};

// The enumerator's name, for log lines.
const char* StatusName(DependencyStatus status);

}  // namespace analytics
