#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The player's lasting progress and settings: typed values under string keys,
// kept in <dataFolder>/preferences.sqlite3. Every Set is committed before it
// returns. A damaged file is moved aside and replaced by an empty store; if no
// file can be used at all the store lives in memory, so the game always runs.
// Main thread only.
class PreferenceStore {
 public:
  // The order matches the alternatives of Value.
  enum class Kind { Int, Float, Text };
  using Value = std::variant<int32_t, float, std::string>;

  struct Entry {
    std::string key;
    Kind kind;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  explicit PreferenceStore(std::filesystem::path dataFolder);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const;

  // A key holds one kind: a Get of another kind returns the default, a Set of
  // another kind replaces both kind and value.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  // NaN is refused with a log line; the key keeps what it had.
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);

  // Every entry, sorted by key.
  std::vector<Entry> All() const;
  // One key's value of whatever kind it holds; empty when the key is absent.
  std::optional<Value> Lookup(const std::string& key) const;

  // False when no file could be used: changes then last only as long as this object.
  bool IsPersistent() const { return persistent; }

 private:
  struct Connection;

  void Write(const std::string& key, const Value& value);
  void ReportFailure(std::string_view what) const;

  std::filesystem::path file;
  bool persistent = false;
  std::unique_ptr<Connection> connection;
};

}  // namespace engine
