#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

// A bindings table that cannot be used; the message names the file and the entry.
class BindingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which keyboard key drives which of the engine's named inputs ("W" → "Forward"). Keys are
// named as SDL names the key positions (scancodes), so WASD stays where it is on any layout:
// "W", "Space", "Left Shift", "F1", "1", and "AC Back" for Android's back button. Several keys
// may drive one input; a key drives one input at most.
class KeyBindings {
 public:
  // Not an engine input: the key that captures the mouse pointer for mouse look, and frees it.
  static constexpr std::string_view capturePointer = "Capture Pointer";

  // A table of the form {"keys": {"W": "Forward", ...}}; `source` names it in errors.
  static KeyBindings Parse(const nlohmann::json& table, std::string_view source);
  static KeyBindings Load(const std::filesystem::path& file);

  // The engine inputs a key can be bound to.
  static const std::vector<std::string>& InputNames();
  static bool IsKeyName(std::string_view name);

  // The input (or capturePointer) a key is bound to; nullptr for an unbound key.
  const std::string* InputOf(std::string_view key) const;
  // The keys bound to an input, sorted.
  std::vector<std::string> KeysOf(std::string_view input) const;

 private:
  std::map<std::string, std::string, std::less<>> inputOfKey;
};

}  // namespace touch
