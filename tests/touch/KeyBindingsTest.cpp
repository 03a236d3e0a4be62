/*
 * Checks the table that binds keys and pad buttons to named inputs, and the desktop service that
 * turns key and mouse events into button and axis state. The table tests parse literal JSON or
 * load real files and compare the bindings or the error text. The desktop tests install a small
 * table in a test engine, send events, run one frame and then read the input service, since button
 * and axis state shows in the frame after the event.
 */
#include "platform/touch/KeyBindings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Input.h"
#include "platform/touch/DesktopInput.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

using touch::BindingsError;
using touch::KeyBindings;

namespace {

const std::filesystem::path shippedTable = ContentDir() / "input" / "bindings.json";

// The message of the error that parsing `table` throws; empty when it parses.
std::string ParseError(const char* table) {
  try {
    // Only BindingsError is caught, so text that is not JSON at all would end the test with the
    // parser's own exception.
    KeyBindings::Parse(nlohmann::json::parse(table), "test.json");
  } catch (const BindingsError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(KeyBindings, TheShippedTableBindsTheKeysAPlayerExpectsAndEveryInput) {
  const KeyBindings bindings = KeyBindings::Load(shippedTable);
  const std::pair<const char*, const char*> expected[] = {
      {"W", "Forward"},         {"A", "Left"},        {"S", "Back"},
      {"D", "Right"},           {"Space", "Jump"},    {"E", "Use"},
      {"G", "Throw Grenade"},   {"Q", "Lean Left"},   {"F", "Toggle Flashlight"},
      {"F1", "Help"},           {"Escape", "Pause"},  {"AC Back", "Pause"},
      {"1", "Select Weapon 1"}, {"0", "Select Weapon 0"}, {"Tab", "Capture Pointer"},
      {"Mouse Left", "Fire"},   {"Mouse Right", "Aim"}, {"R", "Reload"},
      {"Left Ctrl", "Crouch"},  {"Left Shift", "Sprint"}, {"Left Alt", "Walk"},
      {"Y", "Weapon Change"},   {"Return", "Fire"},
  };
  for (const auto& [key, input] : expected) {
    const std::string* bound = bindings.InputOf(key);
    ASSERT_NE(bound, nullptr) << key;
    EXPECT_EQ(*bound, input) << key;
  }
  EXPECT_EQ(bindings.InputOf("K"), nullptr);
  EXPECT_EQ(*bindings.InputOfPadButton("righttrigger"), "Fire");
  EXPECT_EQ(*bindings.InputOfPadButton("start"), "Pause");
  // Walks the inputs the code knows rather than the table, so an input added without a key in the
  // shipped table fails here by name.
  for (const std::string& input : KeyBindings::InputNames()) {
    EXPECT_FALSE(bindings.KeysOf(input).empty()) << "no key for \"" << input << "\"";
  }
}

TEST(KeyBindings, ABadEntryIsRefusedNamingTheFileAndTheEntry) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"keys": {"W": "Forward", "Spacebar": "Jump"}})",
       "test.json: key \"Spacebar\" (bound to \"Jump\") is not a key name"},
      {R"({"keys": {"W": "Forwad"}})", "test.json: key \"W\" is bound to \"Forwad\", which is not an input (known: "},
      {R"({"keys": {"W": 3}})", "test.json: key \"W\": expected an input name as text"},
      {R"({"W": "Forward"})", "test.json: expected {\"keys\": {KEY: INPUT, ...}}"},
      // Names are SDL's, as SDL writes them.
      {R"({"keys": {"w": "Forward"}})", "test.json: key \"w\" (bound to \"Forward\") is not a key name"},
  };
  for (const auto& [table, message] : cases) {
    // A search, not a comparison, because the "Forwad" message goes on with a list of known
    // inputs. A table that parses gives an empty text, which holds none of the messages and fails
    // too.
    EXPECT_NE(ParseError(table).find(message), std::string::npos) << ParseError(table);
  }
}

TEST(KeyBindings, AFileThatIsMissingOrNotJsonIsNamed) {
  testing_support::TempFolder folder;
  const std::filesystem::path broken = folder.path() / "bindings.json";
  // The temporary stream closes at the end of this statement, so the cut-off text is written
  // before Load opens the file.
  std::ofstream(broken) << "{\"keys\": {\"W\": ";
  const auto loadError = [](const std::filesystem::path& file) {
    try {
      KeyBindings::Load(file);
    } catch (const BindingsError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  // Searching backwards from position 0 can match only at the start, so this pins the prefix and
  // leaves the parser's wording after it open.
  EXPECT_EQ(loadError(broken).rfind(broken.string() + ": not valid JSON: ", 0), 0u) << loadError(broken);
  EXPECT_EQ(loadError(folder.path() / "missing.json"), (folder.path() / "missing.json").string() + ": cannot be read");
}

class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.Use(KeyBindings::Parse(
        nlohmann::json::parse(
            R"({"keys": {"W": "Forward", "Escape": "Pause", "P": "Pause", "Tab": "Capture Pointer"}})"),
        "test"));
  }
  void Step() { engine.Frames(1); }

  // Must stay above the two references: members are initialised in the order they are declared,
  // and both are bound to services of this engine.
  testing_support::TestEngine engine;
  engine::Input& input = engine->Service<engine::Input>();
  touch::DesktopInput& desktop = engine->Service<touch::DesktopInput>();
};

TEST_F(DesktopInputTest, AKeyHoldsItsInputAndSeveralKeysHoldOneInputTogether) {
  desktop.Key("W", true);
  Step();
  EXPECT_TRUE(input.GetButtonDown("Forward"));
  desktop.Key("W", true);  // auto-repeat
  Step();
  EXPECT_TRUE(input.GetButton("Forward"));
  EXPECT_FALSE(input.GetButtonDown("Forward")) << "a repeat is no new press";
  desktop.Key("W", false);
  Step();
  EXPECT_TRUE(input.GetButtonUp("Forward"));

  desktop.Key("Escape", true);
  desktop.Key("P", true);
  desktop.Key("Escape", false);
  Step();
  EXPECT_TRUE(input.GetButton("Pause")) << "P still holds it";
  desktop.Key("K", true);  // not bound
  // Lets go of P without a key-up event for it.
  desktop.ReleaseKeys();
  Step();
  EXPECT_FALSE(input.GetButton("Pause")) << "the focus went: every key let go";
}

TEST_F(DesktopInputTest, WithThePointerCapturedTheMouseFeedsTheRawLookAxesPerFrame) {
  desktop.PointerMotion({15, -30});
  Step();
  EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.0f) << "not captured";

  desktop.Key("Tab", true);
  desktop.Key("Tab", false);
  // Capture changes on the press itself, before a frame runs; letting Tab go does not undo it.
  EXPECT_TRUE(desktop.pointerCaptured());
  desktop.PointerMotion({10, -20});
  desktop.PointerMotion({5, -10});
  Step();
  // The two moves add up to 15 and -30 pixels; at ten pixels a unit with y flipped that is 1.5 and
  // 3.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), 3.0f) << "up positive";
  Step();
  EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.0f) << "zero in a frame without movement";

  desktop.Key("Tab", true);
  EXPECT_FALSE(desktop.pointerCaptured()) << "the key frees it again";
}
