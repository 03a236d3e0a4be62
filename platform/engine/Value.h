#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument of a button binding, a named message or a method call by name.
using Value = std::variant<std::monostate, int, float, bool, std::string>;

enum class ValueKind { None, Int, Float, Bool, Text };

inline ValueKind KindOf(const Value& value) { return static_cast<ValueKind>(value.index()); }

const char* KindName(ValueKind kind);

}  // namespace engine
