/*
 * Reads a whole script into numbered commands, pairs its repeat blocks, then runs the commands one
 * by one against the engine. Commands that take time step frames through the caller's
 * ScriptFrames, so the same code serves a headless run and a window. The first command that does
 * not pass ends the run, and its status travels back through the nested blocks to the caller.
 * Messages carry the line number in the script, and a scene that cannot be loaded is caught at the
 * top, whichever command's frame brought it up.
 */
#include "app/ScriptDriver.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/MissionCounters.h"
#include "app/Runner.h"
#include "app/ScreenTaps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaling.h"
#include "platform/engine/ui/Text.h"
#include "platform/touch/OnScreenControls.h"

namespace {

// Splits a line into words; a word in double quotes may hold spaces.
std::vector<std::string> Words(const std::string& line) {
  // A quote counts only at the start of a word: tap "Canvas/Main Menu/Play" gives two words, while
  // a"b c gives a"b and c. There is no escape, so a quoted word cannot hold a quote itself, and
  // without a closing quote it runs to the end of the line. A pair of quotes with nothing between
  // gives an empty word.
  std::vector<std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> std::ws && !stream.eof()) {
    if (stream.peek() == '"') {
      stream.get();
      std::getline(stream, word, '"');
    } else {
      stream >> word;
    }
    words.push_back(word);
  }
  return words;
}

std::string PrefText(const engine::PreferenceStore& store, const std::string& key) {
  const auto value = store.Lookup(key);
  if (!value) return "(not set)";
  // A value that is not a string is printed as a stream prints it by default, so the number 1
  // reads "1" and not "1.0". Expect compares this text, so scripts must spell numbers the same
  // way.
  return std::visit(
      [](const auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
          return v;
        } else {
          std::ostringstream text;
          text << v;
          return text.str();
        }
      },
      *value);
}

nlohmann::json PrefsAsJson(const engine::PreferenceStore& store) {
  // Starting from an object makes an empty store come out as {} instead of null.
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& entry : store.All()) {
    // Visiting the stored value keeps its type, so numbers stay numbers in the JSON.
    std::visit([&](const auto& value) { prefs[entry.key] = value; }, entry.value);
  }
  return prefs;
}

// Carries what must last from one command to the next: the line number for messages, and the
// fingers that press has put down and release will lift. It keeps references to the engine, the
// output and the frames, so all three must outlive it.
class Script {
 public:
  Script(engine::Engine& engine, std::ostream& out, const ScriptFrames& frames)
      : engine(engine), out(out), frames(frames) {}

  // Runs one command; returns a ScriptStatus, ScriptPassed to go on.
  int Run(const std::vector<std::string>& words, int lineNumber) {
    line = lineNumber;
    const std::string& command = words[0];
    // Counts the command word itself, so "tap PATH" needs 2. On a mismatch it has already written
    // the message.
    const auto need = [&](size_t count, const char* form) {
      if (words.size() == count) return true;
      Fail(std::string("expected \"") + form + "\"");
      return false;
    };
    if (command == "tap" || command == "press" || command == "release") {
      if (!need(2, "tap|press|release PATH")) return ScriptBadInput;
      return Pointer(command, words[1]);
    }
    if (command == "wait") {
      float seconds = 0;
      if (!need(2, "wait SECONDS") || !Number(words[1], seconds) || seconds < 0) return BadValue(words[1]);
      // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.01 s is 0.6 of a frame and runs
      // 1, and 0.005 s is 0.3 of a frame and runs none.
      Frames(static_cast<long long>(std::lround(seconds / simulatedFrame)));
      return ScriptPassed;
    }
    if (command == "frames") {
      float count = 0;
      if (!need(2, "frames N") || !Number(words[1], count) || count < 0 || count != std::floor(count)) {
        return BadValue(words[1]);
      }
      Frames(static_cast<long long>(count));
      return ScriptPassed;
    }
    if (command == "finger") return Finger(words);
    if (command == "axis") {
      float value = 0;
      if (!need(3, "axis NAME VALUE") || !Number(words[2], value)) return BadValue(words.back());
      // No frame runs here: the game sees the held value in the frames of the commands that
      // follow.
      touch::OnScreenControls::current().HoldAxis(words[1], value);
      return ScriptPassed;
    }
    if (command == "expect") return Expect(words);
    if (command == "screenshot") {
      if (!need(2, "screenshot FILE")) return ScriptBadInput;
      // An empty function is how a run without a window is told apart. That is a bad script
      // (ScriptBadInput), whereas a picture that could not be written is a failure of the run
      // (ScriptFailed).
      if (!frames.screenshot) {
        Fail("screenshot needs the window: run the script without --headless");
        return ScriptBadInput;
      }
      if (frames.screenshot(words[1])) return ScriptPassed;
      Fail("screenshot \"" + words[1] + "\" was not written");
      return ScriptFailed;
    }
    if (command == "dump") {
      out << nlohmann::json{{"scene", engine.scenes().activeSceneName()},
                            {"prefs", PrefsAsJson(engine.preferences())},
                            {"counters", MissionCountersAsJson()}}
                 .dump()
          << "\n";
      return ScriptPassed;
    }
    Fail("unknown command \"" + command +
         "\"; accepted: tap, press, release, finger, wait, frames, axis, expect, dump, screenshot");
    return ScriptBadInput;
  }

  void Frames(long long count) {
    // Once the engine has finished, the remaining frames are dropped, so a long wait does not step
    // a game that has quit.
    for (long long i = 0; i < count && !engine.Finished(); ++i) frames.step();
  }

 private:
  static bool Number(const std::string& text, float& value) {
    std::istringstream stream(text);
    stream >> value;
    // The number must use up the whole word: "1.5" reaches the end of the stream, while "1.5s"
    // leaves the s behind and is refused.
    return stream && stream.eof();
  }

  int BadValue(const std::string& value) {
    Fail("\"" + value + "\" is not a usable number here");
    return ScriptBadInput;
  }

  void Fail(const std::string& message) { out << "line " << line << ": " << message << "\n"; }

  int Pointer(const std::string& command, const std::string& path) {
    // Just the chosen call is made, and a refusal returns before any frame is run.
    const std::optional<std::string> refused =
        command == "tap" ? taps.Tap(path) : command == "press" ? taps.Press(path) : taps.Release(path);
    if (refused) {
      Fail(*refused);
      return ScriptFailed;
    }
    Frames(1);  // handled within the frame it arrives in
    return ScriptPassed;
  }

  // A finger on the screen as the touch layer takes it (the stick, the look pad or a widget),
  // at a point in reference pixels of the canvas.
  int Finger(const std::vector<std::string>& words) {
    float id = 0, x = 0, y = 0;
    const std::string& action = words.size() > 2 ? words[2] : "";
    // The word count is tested first, so the later words are read only when they exist. The
    // finger's number must be whole: 1 is taken, 1.5 is refused.
    if (words.size() != 5 || !Number(words[1], id) || id != std::floor(id) || !Number(words[3], x) ||
        !Number(words[4], y) || (action != "down" && action != "move" && action != "up")) {
      Fail("expected \"finger N down|move|up X Y\" (X and Y in reference pixels)");
      return ScriptBadInput;
    }
    const engine::Vector2 window = engine::Screen::size();
    // The touch layer is given window pixels: with a canvas scale of 2, the point 100 50 of the
    // script becomes 200 100.
    const engine::Vector2 point = engine::Vector2(x, y) * engine::CanvasScaling::Scale(window);
    touch::TouchRouter& fingers = touch::OnScreenControls::current().fingers();
    const int finger = static_cast<int>(id);
    if (action == "down") fingers.FingerDown(finger, point, window);
    if (action == "move") fingers.FingerMove(finger, point, window);
    if (action == "up") fingers.FingerUp(finger, point, window);
    // As for a tap, one frame passes before the next command, so a down, a move and an up on
    // successive lines fall in three different frames.
    Frames(1);
    return ScriptPassed;
  }

  int Mismatch(const std::string& expected, const std::string& actual) {
    Fail("expected " + expected + ", found " + actual);
    return ScriptFailed;
  }

  // Checks the state as the last frame left it and runs none itself. Each form needs its keyword
  // and its exact word count; anything else falls through to the usage message and counts as bad
  // input, not as a failed check.
  int Expect(const std::vector<std::string>& words) {
    const std::string what = words.size() > 1 ? words[1] : "";
    if (what == "scene" && words.size() == 3) {
      const std::string& actual = engine.scenes().activeSceneName();
      return actual == words[2] ? ScriptPassed : Mismatch("scene \"" + words[2] + "\"", "\"" + actual + "\"");
    }
    if (what == "axis" && words.size() == 4) {
      float expected = 0;
      if (!Number(words[3], expected)) return BadValue(words[3]);
      const float actual = touch::OnScreenControls::current().GetAxis(words[2]);
      std::ostringstream shown;
      shown << actual;
      return std::abs(actual - expected) <= 0.01f ? ScriptPassed
                                                   : Mismatch("axis \"" + words[2] + "\" " + words[3], shown.str());
    }
    if (what == "pref" && words.size() == 4) {
      const std::string actual = PrefText(engine.preferences(), words[2]);
      return actual == words[3] ? ScriptPassed : Mismatch(words[2] + " = " + words[3], actual);
    }
    if ((what == "text" || what == "active") && words.size() == 4) {
      engine::GameObject* object = engine.world().FindByPath(words[2]);
      if (what == "active") {
        if (words[3] != "true" && words[3] != "false") return BadValue(words[3]);
        // A missing object is neither true nor false, so expecting it to be inactive fails too.
        const std::string actual = object ? (object->activeInHierarchy() ? "true" : "false") : "no such object";
        return actual == words[3] ? ScriptPassed : Mismatch(words[2] + " active " + words[3], actual);
      }
      const engine::Text* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
      // Real text is wrapped in quotes on both sides of the comparison, so a label that reads no
      // text cannot be mistaken for an object without one.
      const std::string actual = text ? "\"" + text->text + "\"" : (object ? "no text" : "no such object");
      const std::string expected = "\"" + words[3] + "\"";
      return actual == expected ? ScriptPassed : Mismatch(words[2] + " text " + expected, actual);
    }
    Fail("expected \"expect text PATH \\\"TEXT\\\"\", \"expect active PATH true|false\", \"expect pref KEY VALUE\", "
         "\"expect axis NAME VALUE\" or \"expect scene NAME\"");
    return ScriptBadInput;
  }

  engine::Engine& engine;
  std::ostream& out;
  const ScriptFrames& frames;
  int line = 0;
  ScreenTaps taps{engine};
};

}  // namespace

bool OpenScript(const std::filesystem::path& file, std::ifstream& stream, std::ostream& out) {
  stream.open(file);
  if (stream) return true;
  out << file.string() << ": cannot be read\n";
  return false;
}

namespace {

// One command of a script, with its line number for messages.
struct ScriptLine {
  // Counted from 1 over the file's lines, blank and comment lines included, so it matches what an
  // editor shows.
  int number;
  std::vector<std::string> words;
};

// The script's commands, and for each `repeat N` the position of its `end`; a message naming
// the line when the blocks do not pair up or a count is not a whole number.
struct ScriptBlocks {
  std::vector<ScriptLine> lines;
  // This and count run parallel to lines; entries that do not belong to a repeat stay 0.
  std::vector<size_t> endOf;
  std::vector<long long> count;
  std::string problem;
};

ScriptBlocks ReadBlocks(std::istream& script) {
  ScriptBlocks blocks;
  // Positions of the repeats still waiting for their end, innermost last. For the lines repeat 2,
  // tap A, end, position 0 is pushed, then the end at position 2 pops it and sets endOf[0] to 2.
  std::vector<size_t> open;
  std::string text;
  for (int number = 1; std::getline(script, text); ++number) {
    std::vector<std::string> words = Words(text);
    if (words.empty() || words[0].starts_with("#")) continue;
    const size_t at = blocks.lines.size();
    blocks.lines.push_back({number, std::move(words)});
    blocks.endOf.push_back(0);
    blocks.count.push_back(0);
    // The words were moved into the block list above, so they must be read from there and no
    // longer from the local vector.
    const std::vector<std::string>& line = blocks.lines.back().words;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line[0] == "repeat") {
      // A missing or extra word turns into an empty string, which fails to parse and so gets the
      // same message as a bad count.
      std::istringstream stream(line.size() == 2 ? line[1] : "");
      long long count = -1;
      if (!(stream >> count) || !stream.eof() || count < 0) {
        blocks.problem = where + "expected \"repeat N\" with N a whole number, 0 or more";
        return blocks;
      }
      blocks.count[at] = count;
      open.push_back(at);
    } else if (line[0] == "end") {
      if (open.empty() || line.size() != 1) {
        blocks.problem = where + (open.empty() ? "\"end\" without a \"repeat\"" : "expected \"end\" alone");
        return blocks;
      }
      blocks.endOf[open.back()] = at;
      open.pop_back();
    }
  }
  if (!open.empty()) {
    // Names the innermost repeat still open, which is the one opened last.
    blocks.problem = "line " + std::to_string(blocks.lines[open.back()].number) + ": \"repeat\" without an \"end\"";
  }
  return blocks;
}

// Runs the commands from `from` up to `to`, each repeat block its number of times.
int RunLines(Script& driver, const ScriptBlocks& blocks, size_t from, size_t to) {
  for (size_t at = from; at < to; ++at) {
    const ScriptLine& line = blocks.lines[at];
    if (line.words[0] == "repeat") {
      for (long long round = 0; round < blocks.count[at]; ++round) {
        // Runs the body between the repeat and its end, both left out; nested blocks recurse in
        // the same way. A count of 0 skips the body.
        if (const int status = RunLines(driver, blocks, at + 1, blocks.endOf[at]); status != ScriptPassed) return status;
      }
      // Lands on the end, and the loop's own step then goes past it, so "end" does not reach Run,
      // which would refuse it as unknown.
      at = blocks.endOf[at];
    } else if (const int status = driver.Run(line.words, line.number); status != ScriptPassed) {
      return status;
    }
  }
  return ScriptPassed;
}

}  // namespace

int RunScript(engine::Engine& engine, std::istream& script, std::ostream& out, const ScriptFrames& frames,
              const std::string& startScene) {
  const ScriptBlocks blocks = ReadBlocks(script);
  // Checked before the scene is loaded, so a script with unpaired blocks leaves the engine
  // untouched.
  if (!blocks.problem.empty()) {
    out << blocks.problem << "\n";
    return ScriptBadInput;
  }
  Script driver(engine, out, frames);
  try {
    engine.scenes().LoadSceneNow(startScene, engine.world());
    // A command that does not pass returns here, without the quit below.
    if (const int status = RunLines(driver, blocks, 0, blocks.lines.size()); status != ScriptPassed) return status;
    // The tester is done: quit as a user would.
    engine.RequestQuit();
    // The request needs a frame to be carried out; if the game has already finished, none is run.
    driver.Frames(1);
  } catch (const engine::SceneLoadError& error) {
    for (const std::string& problem : error.problems()) out << problem << "\n";
    return ScriptContentError;
  }
  return ScriptPassed;
}

int RunHeadlessScript(const CommandLine& commandLine, const std::filesystem::path& contentFolder, std::ostream& out) {
  std::ifstream script;
  // Opened before the engine is built, so an unreadable file ends the run without starting one.
  if (!OpenScript(commandLine.scriptFile, script, out)) return ScriptBadInput;
  engine::Engine engine(EngineOptionsFor(commandLine, contentFolder, true));
  ApplyHeadlessOptions(commandLine, engine);
  // The null screenshot marks the run as windowless. The temporary ScriptFrames lives until
  // RunScript returns, which is as long as the script needs it.
  return RunScript(engine, script, out, ScriptFrames{[&engine] { engine.Step(simulatedFrame); }, nullptr},
                   commandLine.startScene);
}
