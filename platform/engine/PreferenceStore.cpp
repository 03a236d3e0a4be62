#include "platform/engine/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SqliteFile.h"

namespace engine {
namespace {

constexpr char kFileName[] = "preferences.sqlite3";
constexpr char kInMemory[] = ":memory:";
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value's own storage
// class (integer, real, text) and that class is the key's kind. Kinds are checked
// when read rather than by a CHECK constraint: one makes every write keep a
// statement journal, which doubles its cost.
const std::string kCreateSchema =
    "BEGIN;"
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
    "COMMIT;";

std::optional<PreferenceStore::Value> ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
      return static_cast<int32_t>(value);
    }
    case SQLITE_FLOAT:
      // A float widened to double narrows back to the same bits.
      return static_cast<float>(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    default:
      return std::nullopt;
  }
}

std::string Keys(size_t count) { return std::to_string(count) + (count == 1 ? " key" : " keys"); }

// A path as an SQLite file URI: the characters URIs give a meaning are escaped.
std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += {'%', hex[static_cast<unsigned char>(c) >> 4], hex[c & 0xF]};
    } else {
      uri += c;
    }
  }
  return uri;
}

// Adds the rows `order` reaches until the end or the first row that cannot be read; false
// when the file cannot be queried at all.
bool ScanRows(sqlite3* db, const char* order, std::map<std::string, PreferenceStore::Value>& rows) {
  const std::string sql = std::string("SELECT key, value FROM preferences ORDER BY key ") + order;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return false;
  const sqlite::Statement statement(raw);
  while (sqlite3_step(raw) == SQLITE_ROW) {
    std::optional<PreferenceStore::Value> value = ReadValue(raw, 1);
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (value && key) rows.emplace(std::string(key, static_cast<size_t>(sqlite3_column_bytes(raw, 0))), *value);
  }
  return true;
}

// Every entry of a preferences file that can still be read, without writing to it: the
// keys before a damaged page (read from the first key on) and after it (from the last key
// back). A file whose WAL cannot be opened (a folder that cannot be written) is read as it
// stands.
std::vector<PreferenceStore::Entry> ReadableEntries(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {};
  std::map<std::string, PreferenceStore::Value> rows;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2((FileUri(file) + mode).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                       nullptr);
    const sqlite::Database db(raw);
    if (opened != SQLITE_OK || !ScanRows(raw, "ASC", rows)) continue;
    ScanRows(raw, "DESC", rows);
    break;
  }
  std::vector<PreferenceStore::Entry> entries;
  for (auto& [key, value] : rows) {
    const auto kind = static_cast<PreferenceStore::Kind>(value.index());
    entries.push_back({key, kind, std::move(value)});
  }
  return entries;
}

template <typename T>
T ValueOr(const std::optional<PreferenceStore::Value>& value, const T& defaultValue) {
  const T* typed = value ? std::get_if<T>(&*value) : nullptr;
  return typed ? *typed : defaultValue;
}

}  // namespace

// An open database with the store's statements, each prepared once.
struct PreferenceStore::Connection {
  // Throws sqlite::OpenFailure.
  explicit Connection(const std::string& target) : db(target, sqlite::CantOpen::Unavailable) {
    db.AdoptSchema(kSchemaVersion, kCreateSchema, "preferences");
    selectValue = db.Prepare("SELECT value FROM preferences WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    upsertValue = db.Prepare(
        "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        SQLITE_PREPARE_PERSISTENT);
    selectAll = db.Prepare("SELECT key, value FROM preferences ORDER BY key", SQLITE_PREPARE_PERSISTENT);

    if (target != kInMemory) {
      // WAL with synchronous=NORMAL: a commit is a write() into the WAL, which the
      // kernel keeps when the process is killed, so a crash loses nothing. Power
      // loss on a phone may drop the last commits before the next checkpoint syncs
      // them, but WAL never leaves the file half-written, so it never corrupts.
      // FULL would add an fsync to every Set (milliseconds on flash) for no gain
      // against crashes.
      db.UseWriteAheadLog();
    }
    db.MarkUsable();
  }

  // Declared before the statements so that they are finalized first.
  sqlite::File db;
  sqlite::Statement selectValue;
  sqlite::Statement upsertValue;
  sqlite::Statement selectAll;
};

PreferenceStore::PreferenceStore(std::filesystem::path dataFolder) : file(dataFolder / kFileName) {
  const auto openFile = [this]() -> std::optional<sqlite::OpenFailure> {
    try {
      connection = std::make_unique<Connection>(file.string());
      return std::nullopt;
    } catch (const sqlite::OpenFailure& failure) {
      return failure;
    }
  };

  std::error_code folderError;
  std::filesystem::create_directories(dataFolder, folderError);
  std::optional<sqlite::OpenFailure> failure;
  if (folderError) {
    failure = sqlite::OpenFailure(false, "its folder cannot be created: " + folderError.message());
  } else {
    failure = openFile();
  }
  std::optional<std::vector<Entry>> kept;
  if (failure && failure->damaged) {
    std::error_code moveError;
    const std::filesystem::path aside = sqlite::MoveAside(file, moveError);
    // One bad page should not cost the player every key.
    if (!aside.empty()) kept = ReadableEntries(aside);
    if (moveError) {
      failure = sqlite::OpenFailure(
          false, std::string(failure->what()) + "; it could not be moved aside: " + moveError.message());
    } else {
      const std::string damage = failure->what();
      failure = openFile();
      if (!failure) {
        Log("preferences: " + file.string() + " is damaged (" + damage + "); moved it to " + aside.string() +
            (kept->empty() ? std::string(" and started with empty preferences (no key could be read from it)")
                           : " and started again with the " + Keys(kept->size()) + " that could still be read"));
        Restore(*kept);
        persistent = true;
        return;
      }
    }
  }
  if (!failure) {
    persistent = true;
    return;
  }
  // A store that can be read but not written (a read-only folder) still gives its values.
  if (!kept) kept = ReadableEntries(file);
  connection = std::make_unique<Connection>(kInMemory);
  Restore(*kept);
  Log("preferences: cannot write " + file.string() + " (" + failure->what() + "); " +
      (kept->empty() ? std::string("started with empty preferences") : "read the " + Keys(kept->size()) + " it holds") +
      ", and changes will not be kept after the game ends");
}

void PreferenceStore::Restore(const std::vector<Entry>& entries) {
  Transaction restore(*this);
  for (const Entry& entry : entries) Write(entry.key, entry.value);
  restore.Commit();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(const std::string& key) const { return Lookup(key).has_value(); }

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  return ValueOr(Lookup(key), defaultValue);
}

bool PreferenceStore::SetInt(const std::string& key, int32_t value) { return Write(key, value); }

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  return ValueOr(Lookup(key), defaultValue);
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
  if (std::isnan(value)) {
    Log("preferences: refused to save \"" + key + "\": the value is not a number");
    return false;
  }
  return Write(key, value);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return ValueOr(Lookup(key), defaultValue);
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) { return Write(key, value); }

std::vector<PreferenceStore::Entry> PreferenceStore::All() const {
  sqlite3_stmt* statement = connection->selectAll.get();
  std::vector<Entry> entries;
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    std::optional<Value> value = ReadValue(statement, 1);
    if (!value) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    const auto kind = static_cast<Kind>(value->index());
    entries.push_back({std::move(key), kind, std::move(*value)});
  }
  if (code != SQLITE_DONE) ReportFailure("list the preferences");
  sqlite3_reset(statement);
  return entries;
}

std::optional<PreferenceStore::Value> PreferenceStore::Lookup(const std::string& key) const {
  sqlite3_stmt* statement = connection->selectValue.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<Value> value;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    value = ReadValue(statement, 0);
  } else if (code != SQLITE_DONE) {
    ReportFailure("read \"" + key + "\"");
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return value;
}

bool PreferenceStore::Write(const std::string& key, const Value& value) {
  // After a failed write SQLite may have ended the transaction itself; a later write would
  // then be committed on its own, without the rest of its transaction.
  if (transactionFailed) {
    Log("preferences: \"" + key + "\" not saved: an earlier write of the same transaction failed");
    return false;
  }
  sqlite3_stmt* statement = connection->upsertValue.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::visit(
      [statement](const auto& typed) {
        using T = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          sqlite3_bind_int(statement, 2, typed);
        } else if constexpr (std::is_same_v<T, float>) {
          sqlite3_bind_double(statement, 2, typed);
        } else {
          sqlite3_bind_text(statement, 2, typed.data(), static_cast<int>(typed.size()), SQLITE_STATIC);
        }
      },
      value);
  // Outside an explicit transaction the statement is its own transaction, committed
  // before step returns.
  const bool saved = sqlite3_step(statement) == SQLITE_DONE;
  if (!saved) {
    ReportFailure("save \"" + key + "\"");
    transactionFailed = transactionDepth > 0;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return saved;
}

bool PreferenceStore::Execute(const std::string& sql) {
  if (sqlite3_exec(connection->db.Get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  ReportFailure("run \"" + sql + "\"");
  return false;
}

// The outermost scope is the transaction itself, taken for writing at once so that another
// program holding the file makes it wait rather than fail halfway; inner scopes are
// savepoints inside it.
PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store(store), depth(++store.transactionDepth) {
  const bool begun =
      store.Execute(depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT inner" + std::to_string(depth));
  if (!begun) store.transactionFailed = true;
}

PreferenceStore::Transaction::~Transaction() {
  if (open) End(false);
}

bool PreferenceStore::Transaction::Commit() { return open && End(!store.transactionFailed); }

bool PreferenceStore::Transaction::End(bool keep) {
  open = false;
  --store.transactionDepth;
  sqlite3* db = store.connection->db.Get();
  // SQLite ends a transaction itself after some failures (a full disk, an I/O error).
  const bool begun = !sqlite3_get_autocommit(db);
  if (depth > 1) {
    const std::string name = "inner" + std::to_string(depth);
    if (begun && !keep) store.Execute("ROLLBACK TO " + name);
    if (begun) store.Execute("RELEASE " + name);
    return keep;
  }
  store.transactionFailed = false;
  if (keep && store.Execute("COMMIT")) return true;
  if (!sqlite3_get_autocommit(db)) store.Execute("ROLLBACK");
  return false;
}

void PreferenceStore::ReportFailure(std::string_view what) const {
  Log("preferences: could not " + std::string(what) + " in " + file.string() + ": " +
      sqlite3_errmsg(connection->db.Get()));
}

}  // namespace engine
