#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace analytics {

// One parameter of an event: a name with a text or a 64-bit integer value.
struct Parameter {
  std::string name;
  std::variant<std::string, int64_t> value;

  bool operator==(const Parameter&) const = default;
};

}  // namespace analytics
