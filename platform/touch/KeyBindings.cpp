/*
 * Turns a bindings table into a checked lookup from key and pad button names to engine input
 * names. Load reads the file into JSON and hands it to Parse, which tests each entry against fixed
 * name sets and throws BindingsError at the first bad one, so a caller gets a complete table or
 * none. The name sets are built on first use and shared by all tables. Lookups then only read the
 * two maps that Parse filled.
 */
#include "platform/touch/KeyBindings.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "platform/touch/InputNames.h"

namespace touch {
namespace {

// The key positions a player can bind, as SDL names their scancodes.
std::set<std::string, std::less<>> MakeKeyNames() {
  std::set<std::string, std::less<>> names = {
      "Return", "Escape", "Backspace", "Tab", "Space", "CapsLock",
      "-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".", "/",
      "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
      "Right", "Left", "Down", "Up",
      "Numlock", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter", "Keypad .",
      "Left Ctrl", "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt", "Right GUI",
      "Application", "AC Back",  // AC Back: Android's back button
      "Mouse Left", "Mouse Right"};  // while the pointer is captured
  // Names are compared exactly, so "W" is a key name and "w" is not.
  for (char letter = 'A'; letter <= 'Z'; ++letter) names.insert(std::string(1, letter));
  for (char digit = '0'; digit <= '9'; ++digit) {
    names.insert(std::string(1, digit));
    // The std::string is needed here: adding a char to a bare literal would move the pointer
    // instead of appending the digit.
    names.insert(std::string("Keypad ") + digit);
  }
  for (int f = 1; f <= 12; ++f) names.insert("F" + std::to_string(f));
  return names;
}

std::vector<std::string> MakeInputNames() {
  using Names = std::span<const char* const>;
  // The spans give four arrays of different lengths one type to loop over. Their order is kept and
  // shows up in Parse's list of known inputs.
  std::vector<std::string> names;
  for (const Names group : {Names(input_names::movement), Names(input_names::held), Names(input_names::pressed),
                            Names(input_names::alongsideTheScreen)}) {
    names.insert(names.end(), group.begin(), group.end());
  }
  return names;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

const std::vector<std::string>& KeyBindings::InputNames() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<std::string> names = MakeInputNames();
  return names;
}

// Parse's error text spells this list out again by hand, so a button added here must be added
// there too.
bool KeyBindings::IsPadButtonName(std::string_view name) {
  static const std::set<std::string, std::less<>> names = {
      "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "leftstick", "rightstick",
      "lefttrigger", "righttrigger"};
  return names.contains(name);
}

// None of these four is in InputNames, so Parse rejects a table that binds a key to one of them.
bool KeyBindings::IsDeviceAxis(std::string_view name) {
  return name == "Mouse X" || name == "Mouse Y" || name == "Xbox Dpad X" || name == "Xbox Dpad Y";
}

bool KeyBindings::IsKeyName(std::string_view name) {
  static const std::set<std::string, std::less<>> names = MakeKeyNames();
  return names.contains(name);
}

KeyBindings KeyBindings::Parse(const nlohmann::json& table, std::string_view source) {
  const std::string where = std::string(source) + ": ";
  // The order of the tests matters: indexing a const JSON object with a missing key is undefined,
  // so contains must come before table["keys"].
  if (!table.is_object() || !table.contains("keys") || !table["keys"].is_object()) {
    throw BindingsError(where + "expected {\"keys\": {KEY: INPUT, ...}}, key names mapped to input names");
  }
  const std::vector<std::string>& inputs = InputNames();
  KeyBindings bindings;
  for (const auto& [key, input] : table["keys"].items()) {
    if (!input.is_string()) throw BindingsError(where + "key " + Quoted(key) + ": expected an input name as text");
    const std::string name = input.get<std::string>();
    if (!IsKeyName(key)) {
      throw BindingsError(where + "key " + Quoted(key) + " (bound to " + Quoted(name) +
                          ") is not a key name; keys are named as SDL names them, e.g. \"W\", \"Space\", "
                          "\"Left Shift\", \"F1\", \"AC Back\"");
    }
    // capturePointer is not in InputNames and needs its own exception. The pad loop below has
    // none, so a pad button cannot capture the pointer.
    if (name != capturePointer && std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
      std::string known(capturePointer);
      for (const std::string& entry : inputs) known += ", " + entry;
      throw BindingsError(where + "key " + Quoted(key) + " is bound to " + Quoted(name) +
                          ", which is not an input (known: " + known + ")");
    }
    bindings.inputOfKey[key] = name;
  }
  // A missing "pad" leaves the pad map empty, while one that is present but null fails the object
  // test and throws.
  if (!table.contains("pad")) return bindings;
  if (!table["pad"].is_object()) throw BindingsError(where + "\"pad\": expected {BUTTON: INPUT, ...}");
  for (const auto& [button, input] : table["pad"].items()) {
    if (!input.is_string()) throw BindingsError(where + "pad button " + Quoted(button) + ": expected an input name as text");
    const std::string name = input.get<std::string>();
    if (!IsPadButtonName(button)) {
      throw BindingsError(where + "pad button " + Quoted(button) + " (bound to " + Quoted(name) +
                          ") is not a pad button; accepted: a, b, x, y, back, start, leftshoulder, rightshoulder, "
                          "leftstick, rightstick, lefttrigger, righttrigger");
    }
    if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
      throw BindingsError(where + "pad button " + Quoted(button) + " is bound to " + Quoted(name) + ", which is not an input");
    }
    bindings.inputOfPadButton[button] = name;
  }
  return bindings;
}

KeyBindings KeyBindings::Load(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) throw BindingsError(file.string() + ": cannot be read");
  std::stringstream text;
  text << stream.rdbuf();
  nlohmann::json table;
  // Syntax errors, an empty file included, are rethrown as BindingsError, so one exception type
  // covers unreadable, malformed and wrongly bound tables.
  try {
    table = nlohmann::json::parse(text.str(), nullptr, true, true);  // comments allowed
  } catch (const nlohmann::json::parse_error& error) {
    throw BindingsError(file.string() + ": not valid JSON: " + error.what());
  }
  return Parse(table, file.string());
}

// The pointer leads into this object's map, so it must not be kept once the bindings are replaced
// or destroyed.
const std::string* KeyBindings::InputOf(std::string_view key) const {
  const auto it = inputOfKey.find(key);
  return it == inputOfKey.end() ? nullptr : &it->second;
}

const std::string* KeyBindings::InputOfPadButton(std::string_view button) const {
  const auto it = inputOfPadButton.find(button);
  return it == inputOfPadButton.end() ? nullptr : &it->second;
}

// Searches the values of both maps, so the cost grows with the number of bindings. A bound
// capturePointer counts as defined too.
bool KeyBindings::Defines(std::string_view input) const {
  const auto bound = [&](const auto& table) {
    return std::any_of(table.begin(), table.end(), [&](const auto& entry) { return entry.second == input; });
  };
  return bound(inputOfKey) || bound(inputOfPadButton);
}

// The map iterates in key order, which is what sorts the result: with "W" and "Up" both bound to
// "Forward", it is "Up", "W". An input without keys gives an empty list, and pad buttons are not
// included.
std::vector<std::string> KeyBindings::KeysOf(std::string_view input) const {
  std::vector<std::string> keys;
  for (const auto& [key, bound] : inputOfKey) {
    if (bound == input) keys.push_back(key);
  }
  return keys;
}

}  // namespace touch
