#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

const char* const usageText =
    "usage:\n"
    "  fps                              play in a window\n"
    "  fps --headless --frames N        run N frames from the main menu, then quit as a user would\n"
    "  fps --validate-content           check every scene file for consistency\n"
    "common options: --data-dir DIR  --seed S  --json (machine-readable lines on stdout)\n";

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& out, Number min, Number max) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

CommandLineResult Error(std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; }

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool headless = false;
  bool validate = false;
  bool framesGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    const auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    if (option == "--headless") {
      headless = true;
    } else if (option == "--validate-content") {
      validate = true;
    } else if (option == "--json") {
      line.json = true;
    } else if (option == "--help" || option == "-h") {
      line.mode = CommandLine::Mode::Help;
      return CommandLineResult{line, ""};
    } else if (option == "--frames") {
      const std::string* text = value();
      if (!text || !ParseNumber<long long>(*text, line.frames, 1, 100'000'000)) {
        return Error("--frames needs a whole number of frames from 1 to 100000000, got \"" + (text ? *text : "") + "\"");
      }
      framesGiven = true;
    } else if (option == "--data-dir") {
      const std::string* text = value();
      if (!text || text->empty()) return Error("--data-dir needs a folder, e.g. --data-dir ~/fps-data");
      line.dataFolder = *text;
    } else if (option == "--seed") {
      const std::string* text = value();
      if (!text || !ParseNumber<unsigned>(*text, line.seed, 0u, 4294967295u)) {
        return Error("--seed needs a whole number from 0 to 4294967295, got \"" + (text ? *text : "") + "\"");
      }
    } else {
      return Error("unknown option \"" + option +
                   "\"; accepted: --headless --frames N, --validate-content, --data-dir DIR, --seed S, --json, --help");
    }
  }
  if (validate && (headless || framesGiven)) return Error("--validate-content runs alone, without --headless or --frames");
  if (validate) {
    line.mode = CommandLine::Mode::ValidateContent;
  } else if (headless) {
    if (!framesGiven) return Error("--headless needs --frames N (the number of frames to run)");
    line.mode = CommandLine::Mode::HeadlessFrames;
  } else if (framesGiven) {
    return Error("--frames goes with --headless");
  }
  if (line.dataFolder.empty()) line.dataFolder = DefaultDataFolder();
  return CommandLineResult{line, ""};
}

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fps";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "fps";
  }
  return "fps-data";
}
