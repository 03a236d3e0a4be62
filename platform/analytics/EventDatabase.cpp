#include "platform/analytics/EventDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"

namespace analytics {
namespace {

constexpr int kSchemaVersion = 1;

const std::string kCreateSchema =
    "BEGIN;"
    "CREATE TABLE events (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, name TEXT NOT NULL);"
    // No declared type on value: SQLite keeps each value's own class, text or integer.
    "CREATE TABLE event_parameters (event_id INTEGER NOT NULL REFERENCES events (id),"
    " position INTEGER NOT NULL, name TEXT NOT NULL, value NOT NULL,"
    " PRIMARY KEY (event_id, position)) WITHOUT ROWID;"
    "CREATE TABLE user_properties (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, name TEXT NOT NULL,"
    " value TEXT NOT NULL);"
    "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
    "COMMIT;";

// Why a file could not be used. Only a damaged one is moved aside: a busy, read-only or full
// one is left as it is, for a later run.
struct OpenFailure : std::runtime_error {
  OpenFailure(bool damaged, const std::string& reason) : std::runtime_error(reason), damaged(damaged) {}
  bool damaged;
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// While opening, the SQL is fixed, so an SQL error means that the tables found do not fit it,
// and a file that cannot even be opened is something else than a database (a folder).
[[noreturn]] void Fail(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
                       primary == SQLITE_CANTOPEN;
  throw OpenFailure(damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) Fail(db, code);
  return statement;
}

// The first column of the first row as text ("" when there is no row).
std::string QueryText(sqlite3* db, const char* sql) {
  const Statement statement = Prepare(db, sql);
  const int code = sqlite3_step(statement.get());
  if (code == SQLITE_DONE) return "";
  if (code != SQLITE_ROW) Fail(db, code);
  const auto* text = sqlite3_column_text(statement.get(), 0);
  return text ? reinterpret_cast<const char*>(text) : "";
}

void Execute(sqlite3* db, const std::string& sql) {
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(db, code);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Steps a statement that returns no rows and readies it for the next use.
bool Run(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

// Renames the file and any journal beside it to <file>.damaged-<unix time>[-n], each journal
// keeping its suffix so that the set still opens together.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string stem =
      file.string() + ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  std::filesystem::path aside = stem;
  for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = stem + "-" + std::to_string(n);
  if (error) return {};
  std::filesystem::rename(file, aside, error);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path journal = file.string() + suffix;
    if (!error && std::filesystem::exists(journal, error)) {
      std::filesystem::rename(journal, aside.string() + suffix, error);
    }
  }
  return aside;
}

}  // namespace

// An open database with its statements, each prepared once.
struct EventDatabase::Connection {
  // Throws OpenFailure.
  explicit Connection(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (opened != SQLITE_OK) Fail(raw, opened);
    // A file found damaged is moved aside exactly as it was found: nothing is written to it
    // until its schema has proved usable.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Someone reading the record with the sqlite3 shell delays a write rather than failing it.
    sqlite3_busy_timeout(raw, 1000);

    std::string check = QueryText(raw, "PRAGMA quick_check");
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      throw OpenFailure(true, "quick_check: " + check);
    }
    const std::string version = QueryText(raw, "PRAGMA user_version");
    if (version == "0") {
      if (QueryText(raw, "SELECT count(*) FROM sqlite_master") != "0") {
        throw OpenFailure(true, "it holds tables that are not analytics records");
      }
      Execute(raw, kCreateSchema);
    } else if (version != std::to_string(kSchemaVersion)) {
      throw OpenFailure(true, "unknown schema version " + version);
    }
    begin = Prepare(raw, "BEGIN");
    commit = Prepare(raw, "COMMIT");
    insertEvent = Prepare(raw, "INSERT INTO events (time, name) VALUES (?1, ?2)");
    insertParameter =
        Prepare(raw, "INSERT INTO event_parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
    insertProperty = Prepare(raw, "INSERT INTO user_properties (time, name, value) VALUES (?1, ?2, ?3)");

    // WAL: a reader in the shell never blocks the game's writes, and a commit killed halfway
    // never leaves the file half-written.
    if (QueryText(raw, "PRAGMA journal_mode = WAL") != "wal") {
      throw OpenFailure(false, "the WAL journal mode is unavailable");
    }
    Execute(raw, "PRAGMA synchronous = NORMAL");
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }

  // A transaction left open by a failed write is undone, so the next write starts clean.
  void EndFailedTransaction() {
    if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // Declared before the statements so that they are finalized first.
  Database db;
  Statement begin;
  Statement commit;
  Statement insertEvent;
  Statement insertParameter;
  Statement insertProperty;
};

std::unique_ptr<EventDatabase> EventDatabase::Open(const std::filesystem::path& file) {
  const auto tryOpen = [&file]() -> std::pair<std::unique_ptr<Connection>, std::optional<OpenFailure>> {
    try {
      return {std::make_unique<Connection>(file), std::nullopt};
    } catch (const OpenFailure& failure) {
      return {nullptr, failure};
    }
  };
  const auto unusable = [&file](const std::string& why) {
    engine::Log("analytics: cannot keep events in " + file.string() + " (" + why + "); events are not recorded");
    return nullptr;
  };

  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return unusable("its folder cannot be created: " + error.message());
  const bool existed = std::filesystem::exists(file, error);

  auto [connection, failure] = tryOpen();
  if (connection) return std::unique_ptr<EventDatabase>(new EventDatabase(file, std::move(connection)));
  if (!existed || !failure->damaged) return unusable(failure->what());

  const std::filesystem::path aside = MoveAside(file, error);
  if (error) return unusable(std::string(failure->what()) + "; it could not be moved aside: " + error.message());
  auto [fresh, freshFailure] = tryOpen();
  if (!fresh) {
    return unusable(std::string(failure->what()) + "; moved it to " + aside.string() +
                    " but a new one cannot be created: " + freshFailure->what());
  }
  engine::Log("analytics: " + file.string() + " is damaged (" + failure->what() + "); moved it to " +
              aside.string() + " and started a new one");
  return std::unique_ptr<EventDatabase>(new EventDatabase(file, std::move(fresh)));
}

EventDatabase::EventDatabase(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : file(std::move(file)), connection(std::move(connection)) {}

EventDatabase::~EventDatabase() = default;

void EventDatabase::AddEvent(int64_t time, const std::string& name, const std::vector<Parameter>& parameters) {
  Connection& c = *connection;
  bool succeeded = Run(c.begin.get());
  if (succeeded) {
    sqlite3_bind_int64(c.insertEvent.get(), 1, time);
    BindText(c.insertEvent.get(), 2, name);
    succeeded = Run(c.insertEvent.get());
  }
  const sqlite3_int64 eventId = sqlite3_last_insert_rowid(c.db.get());
  for (size_t position = 0; succeeded && position < parameters.size(); ++position) {
    const Parameter& parameter = parameters[position];
    sqlite3_stmt* statement = c.insertParameter.get();
    sqlite3_bind_int64(statement, 1, eventId);
    sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(position));
    BindText(statement, 3, parameter.name);
    std::visit(
        [statement](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int64_t>) {
            sqlite3_bind_int64(statement, 4, value);
          } else {
            BindText(statement, 4, value);
          }
        },
        parameter.value);
    succeeded = Run(statement);
  }
  succeeded = succeeded && Run(c.commit.get());
  // Reported first: undoing the transaction replaces SQLite's message.
  Report(succeeded, "record the event \"" + name + "\"");
  if (!succeeded) c.EndFailedTransaction();
}

void EventDatabase::AddUserProperty(int64_t time, const std::string& name, const std::string& value) {
  sqlite3_stmt* statement = connection->insertProperty.get();
  sqlite3_bind_int64(statement, 1, time);
  BindText(statement, 2, name);
  BindText(statement, 3, value);
  Report(Run(statement), "record the user property \"" + name + "\"");
}

void EventDatabase::Report(bool succeeded, std::string_view what) {
  // A full disk fails every write; one line says so until writing works again.
  if (!succeeded && !failing) {
    engine::Log("analytics: could not " + std::string(what) + " in " + file.string() + ": " +
                sqlite3_errmsg(connection->db.get()));
  }
  failing = !succeeded;
}

}  // namespace analytics
