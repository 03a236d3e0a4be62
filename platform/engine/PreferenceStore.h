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
// returns, unless a Transaction is open: then the writes inside it reach the file
// together or not at all. A damaged file is moved aside and replaced by a new store
// holding every key that could still be read from it. If no file can be written
// (a read-only folder) the store lives in memory, starting with what the file holds,
// so the game always runs. Main thread only.
class PreferenceStore {
 public:
  // The order matches the alternatives of Value.
  enum class Kind { Int, Float, Text };
  using Value = std::variant<int32_t, float, std::string>;

  class Transaction;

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
  // another kind replaces both kind and value. A Set gives false, with a log line,
  // when the value was not stored.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  bool SetInt(const std::string& key, int32_t value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  // NaN is refused with a log line; the key keeps what it had.
  bool SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool SetString(const std::string& key, const std::string& value);

  // Every entry, sorted by key.
  std::vector<Entry> All() const;
  // One key's value of whatever kind it holds; empty when the key is absent.
  std::optional<Value> Lookup(const std::string& key) const;

  // False when no file could be used: changes then last only as long as this object.
  bool IsPersistent() const { return persistent; }

 private:
  struct Connection;

  bool Write(const std::string& key, const Value& value);
  // Writes the entries as one transaction.
  void Restore(const std::vector<Entry>& entries);
  void ReportFailure(std::string_view what) const;
  bool Execute(const std::string& sql);

  std::filesystem::path file;
  bool persistent = false;
  std::unique_ptr<Connection> connection;
  // Open transactions, outermost first; set when a write inside them failed.
  int transactionDepth = 0;
  bool transactionFailed = false;
};

// Several writes as one: until Commit, what is written inside the scope reads back
// here but is not in the file; a scope left without Commit (an early return, an
// exception) undoes them. A scope opened inside another joins it, and only the
// outermost Commit reaches the file. A purchase is one:
//
//   PreferenceStore::Transaction purchase(store);
//   store.SetInt("TotalCash", cash - cost);
//   store.SetInt("Gun2", 1);
//   if (!purchase.Commit()) { ... nothing was bought, nothing was paid ... }
class PreferenceStore::Transaction {
 public:
  explicit Transaction(PreferenceStore& store);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // True when every write of the scope is kept: in the file for the outermost scope, in
  // the enclosing one for an inner scope. False, with a log line, when any write failed
  // or the commit did; then none of the scope's writes are kept.
  bool Commit();

 private:
  // Keeps or undoes the scope's writes; true when they are kept.
  bool End(bool keep);

  PreferenceStore& store;
  int depth;
  bool open = true;
};

}  // namespace engine
