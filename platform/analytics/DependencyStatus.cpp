/*
 * Turns a status into a fixed string literal through a switch; a value outside the enumeration
 * gives "unknown".
 */
#include "platform/analytics/DependencyStatus.h"

namespace analytics {

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableStorage:
      return "UnavailableStorage";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "unknown";
}

}  // namespace analytics
