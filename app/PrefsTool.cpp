/*
 * Opens the preference store in the command line's data folder, carries out one list, get or set,
 * and writes the answer to the given stream. The words are indexed without checks, relying on
 * ParseCommandLine having settled their number and the type; what remains to be checked here is
 * the value. Writes go through Stored, which turns the store's answer into the exit status.
 */
#include "app/PrefsTool.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/engine/PreferenceStore.h"

namespace {

std::string KindName(engine::PreferenceStore::Kind kind) {
  switch (kind) {
    case engine::PreferenceStore::Kind::Int: return "int";
    case engine::PreferenceStore::Kind::Float: return "float";
    case engine::PreferenceStore::Kind::Text: return "text";
  }
  return "?";
}

void Print(std::ostream& out, const engine::PreferenceStore::Entry& entry) {
  out << entry.key << " " << KindName(entry.kind) << " ";
  std::visit([&](const auto& value) { out << value; }, entry.value);
  out << "\n";
}

// A value kept only in memory is not stored: the tool's process ends right after.
int Stored(const engine::PreferenceStore& store, bool written, const std::string& key, std::ostream& out) {
  if (written && store.IsPersistent()) return 0;
  out << "prefs set " << key << ": the value was not stored, the preference store cannot be written\n";
  return 1;
}

}  // namespace

int RunPrefsTool(const CommandLine& commandLine, std::ostream& out) {
  engine::PreferenceStore store(commandLine.dataFolder);
  const auto& words = commandLine.prefsCommand;
  if (words[0] == "list") {
    for (const auto& entry : store.All()) Print(out, entry);
    return 0;
  }
  const std::string& key = words[1];
  if (words[0] == "get") {
    const auto value = store.Lookup(key);
    if (!value) {
      out << key << " is not set\n";
      return 1;
    }
    // The variant's index is cast straight to Kind, so the value's alternatives must stay in the
    // order of Kind's enumerators.
    Print(out, {key, static_cast<engine::PreferenceStore::Kind>(value->index()), *value});
    return 0;
  }
  const std::string& type = words[2];
  const std::string& text = words[3];
  if (type == "text") return Stored(store, store.SetString(key, text), key, out);
  if (type == "int") {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must use up the whole text: "12x" fails here, and 2147483648 fails as out of
    // range.
    if (error != std::errc() || end != text.data() + text.size()) {
      out << "prefs set " << key << ": \"" << text << "\" is not a 32-bit integer\n";
      return 2;
    }
    return Stored(store, store.SetInt(key, value), key, out);
  }
  std::istringstream stream(text);
  float value = 0;
  stream >> value;
  // Reaching the end of the text is what rules out "1.5x", which would otherwise be read as 1.5.
  if (!stream || !stream.eof() || !std::isfinite(value)) {
    out << "prefs set " << key << ": \"" << text << "\" is not a finite number\n";
    return 2;
  }
  return Stored(store, store.SetFloat(key, value), key, out);
}
