/*
 * Turns the program's arguments into a CommandLine, or into a single error text with no command
 * line. A line whose command word is prefs goes to ParsePrefsCommand; any other line is read
 * option by option, left to right, and the first bad option ends the parse. That loop only stores
 * values and raises flags. Which options may stand together, and which mode they add up to, is
 * settled after it, so options can come in any order. Both routes end by filling an empty data
 * folder from DefaultDataFolder.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

// A const at namespace scope is normally private to its file; the extern declaration in the header
// gives this one external linkage. The ranges quoted here are typed by hand, so a changed limit in
// ParseCommandLine has to be changed here too.
const char* const usageText =
    "usage:\n"
    "  fps                              play in a window\n"
    "  fps --frames N --screenshot FILE play N frames in a window, write the last one as a PNG\n"
    "  fps --headless --frames N        run N frames from the main menu, then quit as a user would\n"
    "  fps [--headless] --script FILE   drive the game from a script of taps, holds, waits, checks and\n"
    "                                   screenshots, in a window or headless\n"
    "  fps --headless --autoplay [--campaign Desert|City] [--level N] [--levels K]\n"
    "                                   the bot plays K levels (all to the end unless given) from the\n"
    "                                   stored progress, or from level N (1 to 8) of the campaign, and\n"
    "                                   prints one JSON line per level\n"
    "  fps --validate-content           check every scene file for consistency\n"
    "  fps --bake-navigation            build the campaign levels' navigation tiles into content/nav\n"
    "  fps prefs list | get KEY | set KEY int|float|text VALUE   the preference store (--data-dir anywhere)\n"
    "common options: --data-dir DIR  --content-dir DIR  --seed S  --json (machine-readable lines on stdout)\n"
    "  --scene NAME (start in content/scenes/NAME.json instead of the main menu, e.g. TestRange)\n"
    "headless: --ads watch|close|fail (how every rewarded video ends; default watch)\n"
    "in a window: --window-size WIDTHxHEIGHT (1280x720 unless given)\n";

namespace {

// Accepts the text only if all of it is one number within min and max, both included. On failure
// `out` keeps its old value, so a default stored there survives.
template <class Number>
bool ParseNumber(const std::string& text, Number& out, Number min, Number max) {
  Number value{};
  // from_chars skips no spaces, takes no plus sign and reports overflow instead of wrapping. It
  // stops at the first character that does not fit: "12x" leaves `end` on the x, short of the
  // text's end, and is refused. Empty text is an error as well.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// The empty optional is what marks a failed parse.
CommandLineResult Error(std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; }

// A scene name is a file name in the scenes folder, never a path.
bool IsSceneName(const std::string& name) {
  // all_of is true for an empty range, so the empty name needs its own test. The cast matters
  // because isalnum is undefined for negative char values. Dots and slashes are refused, so a name
  // cannot carry an extension or a folder.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// `fps prefs ...` (the word prefs at `word`), with --data-dir DIR anywhere on the line.
CommandLineResult ParsePrefsCommand(const std::vector<std::string>& arguments, size_t word) {
  // Each argument except the one at `word` and the --data-dir pair becomes a word of the command.
  // For "--data-dir d prefs get K", `word` is 2 and "get", "K" remain. The skip goes by position,
  // not by text, so "prefs get prefs" still asks for the key "prefs".
  CommandLine line;
  line.mode = CommandLine::Mode::Prefs;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--data-dir") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return Error("--data-dir needs a folder");
      line.dataFolder = arguments[++i];
    } else if (i != word) {
      line.prefsCommand.push_back(arguments[i]);
    }
  }
  const auto& words = line.prefsCommand;
  // The word count is part of each form, so a missing or surplus word matches none of the three.
  const bool list = words.size() == 1 && words[0] == "list";
  const bool get = words.size() == 2 && words[0] == "get";
  const bool set = words.size() == 4 && words[0] == "set";
  if (!list && !get && !set) return Error("prefs takes: list | get KEY | set KEY int|float|text VALUE");
  // Only the type's name is checked here; VALUE is passed on as text, whatever it holds.
  if (set && words[2] != "int" && words[2] != "float" && words[2] != "text") {
    return Error("prefs set: unknown type \"" + words[2] + "\"; accepted: int, float, text");
  }
  if (line.dataFolder.empty()) line.dataFolder = DefaultDataFolder();
  return CommandLineResult{line, ""};
}

// Where the word prefs starts the prefs command: first, or after one --data-dir DIR.
std::optional<size_t> PrefsCommandWord(const std::vector<std::string>& arguments) {
  // The command word can stand at just one index, 2 or 0. With any other option in front, as in
  // "--json prefs list", this finds nothing and the option loop then refuses "prefs" as unknown.
  const size_t word = !arguments.empty() && arguments[0] == "--data-dir" ? 2 : 0;
  // The bounds test also covers an empty line and a --data-dir with nothing after it.
  if (word < arguments.size() && arguments[word] == "prefs") return word;
  return std::nullopt;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  // This comes first because the prefs words are not options and the loop below would refuse them.
  if (const std::optional<size_t> word = PrefsCommandWord(arguments)) return ParsePrefsCommand(arguments, *word);
  CommandLine line;
  // These flags record that an option was seen, for the combination checks after the loop.
  bool headless = false;
  bool validate = false;
  bool framesGiven = false;
  bool scriptGiven = false;
  bool autoplay = false;
  bool bake = false;
  bool autoplayChoiceGiven = false;  // --campaign, --level or --levels
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Fetches the option's value and moves `i` onto it, so the loop does not read it again as an
    // option; call it once per option. It returns null at the end of the line. Whatever comes next
    // is taken, even another option's name: "--script --json" makes "--json" the script file.
    // `option` was bound before the move and still names the option.
    const auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    if (option == "--headless") {
      headless = true;
    } else if (option == "--validate-content") {
      validate = true;
    } else if (option == "--bake-navigation") {
      bake = true;
    } else if (option == "--autoplay") {
      autoplay = true;
    } else if (option == "--campaign") {
      const std::string* text = value();
      if (!text || (*text != "Desert" && *text != "City")) {
        return Error("--campaign needs Desert or City, got \"" + (text ? *text : "") + "\"");
      }
      line.autoplayCampaign = *text;
      autoplayChoiceGiven = true;
    } else if (option == "--level") {
      const std::string* text = value();
      // The range starts at 1, so the default 0 keeps its meaning of no level given.
      if (!text || !ParseNumber<int>(*text, line.autoplayLevel, 1, 8)) {
        return Error("--level needs a level number from 1 to 8, got \"" + (text ? *text : "") + "\"");
      }
      autoplayChoiceGiven = true;
    } else if (option == "--levels") {
      const std::string* text = value();
      if (!text || !ParseNumber<int>(*text, line.autoplayLevels, 1, 16)) {
        return Error("--levels needs a number of levels from 1 to 16, got \"" + (text ? *text : "") + "\"");
      }
      autoplayChoiceGiven = true;
    } else if (option == "--json") {
      line.json = true;
    } else if (option == "--help" || option == "-h") {
      // Help returns at once: later arguments are not read, the combination checks are skipped and
      // the data folder is not filled in. A bad option to its left is still reported first.
      line.mode = CommandLine::Mode::Help;
      return CommandLineResult{line, ""};
    } else if (option == "--frames") {
      const std::string* text = value();
      if (!text || !ParseNumber<long long>(*text, line.frames, 1, 100'000'000)) {
        return Error("--frames needs a whole number of frames from 1 to 100000000, got \"" + (text ? *text : "") + "\"");
      }
      framesGiven = true;
    } else if (option == "--script") {
      const std::string* text = value();
      if (!text || text->empty()) return Error("--script needs a script file, e.g. --script tests/scripts/armory.txt");
      line.scriptFile = *text;
      scriptGiven = true;
    } else if (option == "--screenshot") {
      const std::string* text = value();
      if (!text || text->empty()) return Error("--screenshot needs a PNG file name, e.g. --screenshot menu.png");
      line.screenshotFile = *text;
    } else if (option == "--window-size") {
      const std::string* text = value();
      // A missing value counts as having no x, so the test below stops before it uses the null
      // `text`. For "1280x720" `cross` is 4, giving "1280" and "720". In "1280x720x2" the second
      // part is "720x2", which ParseNumber refuses.
      const size_t cross = text ? text->find('x') : std::string::npos;
      if (cross == std::string::npos ||
          !ParseNumber<int>(text->substr(0, cross), line.windowWidth, 100, 16384) ||
          !ParseNumber<int>(text->substr(cross + 1), line.windowHeight, 100, 16384)) {
        return Error("--window-size needs WIDTHxHEIGHT, each from 100 to 16384, e.g. --window-size 2400x1080, got \"" +
                     (text ? *text : "") + "\"");
      }
    } else if (option == "--scene") {
      const std::string* text = value();
      if (!text || !IsSceneName(*text)) {
        return Error("--scene needs a scene name of letters, digits, '_' or '-', e.g. --scene TestRange, got \"" +
                     (text ? *text : "") + "\"");
      }
      line.startScene = *text;
    } else if (option == "--data-dir") {
      const std::string* text = value();
      if (!text || text->empty()) return Error("--data-dir needs a folder, e.g. --data-dir ~/fps-data");
      line.dataFolder = *text;
    } else if (option == "--content-dir") {
      const std::string* text = value();
      if (!text || text->empty()) return Error("--content-dir needs a folder holding scenes/, e.g. --content-dir mod");
      line.contentFolder = *text;
    } else if (option == "--seed") {
      const std::string* text = value();
      // For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than
      // wrapped to a large seed.
      if (!text || !ParseNumber<unsigned>(*text, line.seed, 0u, 4294967295u)) {
        return Error("--seed needs a whole number from 0 to 4294967295, got \"" + (text ? *text : "") + "\"");
      }
    } else if (option == "--ads") {
      const std::string* text = value();
      // A missing value and a name that yields no outcome both leave the optional empty, so one
      // test catches both.
      line.adsOutcome = text ? ads::AdsOutcomeNamed(*text) : std::nullopt;
      if (!line.adsOutcome) return Error("--ads needs watch, close or fail, got \"" + (text ? *text : "") + "\"");
    } else {
      return Error("unknown option \"" + option +
                   "\"; accepted: --headless --frames N, [--headless] --script FILE, --frames N --screenshot FILE, "
                   "--autoplay [--campaign Desert|City] [--level N] [--levels K], --validate-content, --bake-navigation, --scene NAME, --window-size WxH, --data-dir DIR, --content-dir DIR, --seed S, "
                   "--ads watch|close|fail, --json, --help, "
                   "or the prefs command");
    }
  }
  // The checks from here on need the whole line, since a conflicting option may come before or
  // after its partner.
  if (autoplayChoiceGiven && !autoplay) return Error("--campaign, --level and --levels go with --autoplay");
  if (autoplay && (validate || framesGiven || scriptGiven || !line.screenshotFile.empty())) {
    return Error("--autoplay runs alone, without --frames, --script, --screenshot or --validate-content");
  }
  if (autoplay && !headless) return Error("--autoplay goes with --headless");
  if (validate && (headless || framesGiven || scriptGiven)) {
    return Error("--validate-content runs alone, without --headless, --frames or --script");
  }
  if (bake && (validate || autoplay || headless || framesGiven || scriptGiven)) {
    return Error("--bake-navigation runs alone, without --validate-content, --autoplay, --headless, --frames or --script");
  }
  if (framesGiven && scriptGiven) return Error("--frames and --script do not go together: choose one");
  if (scriptGiven && !line.screenshotFile.empty()) {
    return Error("--screenshot goes with --frames N; a script takes its pictures with its screenshot command");
  }
  line.headless = headless;
  // The checks above let at most one of validate, bake, script and autoplay through, so their
  // order here is free. The plain headless branch must follow script and autoplay, because both
  // can be combined with --headless.
  if (validate) {
    line.mode = CommandLine::Mode::ValidateContent;
  } else if (bake) {
    line.mode = CommandLine::Mode::BakeNavigation;
  } else if (scriptGiven) {
    line.mode = CommandLine::Mode::Script;
  } else if (autoplay) {
    line.mode = CommandLine::Mode::Autoplay;
  } else if (headless) {
    // Neither a script nor the bot is there to end this run, so it needs a frame count.
    if (!framesGiven) return Error("--headless needs --frames N, --script FILE or --autoplay");
    line.mode = CommandLine::Mode::HeadlessFrames;
  } else if (framesGiven != !line.screenshotFile.empty()) {
    // Reached when exactly one of --frames and --screenshot was given. With both, or with neither,
    // the mode stays Play.
    return Error(framesGiven ? "--frames goes with --headless, or with --screenshot FILE"
                             : "--screenshot needs --frames N (the frame to capture)");
  }
  // Catches "--headless --frames 5 --screenshot a.png", which got through the mode choice as
  // HeadlessFrames.
  if (headless && !line.screenshotFile.empty()) return Error("--screenshot needs the window: leave out --headless");
  if (line.adsOutcome && !headless) return Error("--ads goes with --headless: in a window the player watches the videos");
  if (line.dataFolder.empty()) line.dataFolder = DefaultDataFolder();
  return CommandLineResult{line, ""};
}

std::filesystem::path DefaultDataFolder() {
  // A variable that is set but empty counts as unset; joined as it is, it would give the relative
  // path "fps".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fps";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "fps";
  }
  return "fps-data";
}
