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

// Which keyboard key drives which of the engine's named inputs ("W" → "Forward"), and which
// game-pad button ("a" → "Jump"). Keys are named as SDL names the key positions (scancodes), so
// WASD stays where it is on any layout: "W", "Space", "Left Shift", "F1", "1", and "AC Back" for
// Android's back button; pad buttons as SDL's game-controller API names them ("a", "b", "x",
// "y", "back", "start", "leftshoulder", "rightshoulder", "leftstick", "rightstick") plus the
// triggers "lefttrigger" and "righttrigger". Several keys may drive one input; a key drives one
// input at most. The pad's sticks and direction pad are not bound: they always drive the
// on-screen stick, the look pad and the axes "Xbox Dpad X" and "Xbox Dpad Y".
class KeyBindings {
 public:
  // Not an engine input: the key that captures the mouse pointer for mouse look, and frees it.
  static constexpr std::string_view capturePointer = "Capture Pointer";

  // A table of the form {"keys": {"W": "Forward", ...}, "pad": {"a": "Jump", ...}} ("pad" may be
  // left out); `source` names it in errors.
  static KeyBindings Parse(const nlohmann::json& table, std::string_view source);
  static KeyBindings Load(const std::filesystem::path& file);

  // The engine inputs a key can be bound to.
  static const std::vector<std::string>& InputNames();
  static bool IsKeyName(std::string_view name);
  static bool IsPadButtonName(std::string_view name);
  // The raw axes a device drives whatever the table says: the captured mouse ("Mouse X",
  // "Mouse Y") and a pad's direction pad ("Xbox Dpad X", "Xbox Dpad Y").
  static bool IsDeviceAxis(std::string_view name);

  // The input (or capturePointer) a key is bound to; nullptr for an unbound key.
  const std::string* InputOf(std::string_view key) const;
  // The keys bound to an input, sorted.
  std::vector<std::string> KeysOf(std::string_view input) const;
  // The input a pad button is bound to; nullptr for an unbound one.
  const std::string* InputOfPadButton(std::string_view button) const;
  // A key or a pad button drives the input.
  bool Defines(std::string_view input) const;

 private:
  std::map<std::string, std::string, std::less<>> inputOfKey;
  std::map<std::string, std::string, std::less<>> inputOfPadButton;
};

}  // namespace touch
