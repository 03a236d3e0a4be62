#include "platform/analytics/EventDatabase.h"

#include <sqlite3.h>

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SqliteFile.h"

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

}  // namespace

// An open database with its statements, each prepared once.
struct EventDatabase::Connection {
  // Throws engine::sqlite::OpenFailure. A file that cannot even be opened is something else
  // than a database (a folder), so it is moved aside like a damaged one.
  explicit Connection(const std::filesystem::path& file) : db(file.string(), engine::sqlite::CantOpen::Damaged) {
    db.AdoptSchema(kSchemaVersion, kCreateSchema, "analytics records");
    begin = db.Prepare("BEGIN", SQLITE_PREPARE_PERSISTENT);
    commit = db.Prepare("COMMIT", SQLITE_PREPARE_PERSISTENT);
    insertEvent = db.Prepare("INSERT INTO events (time, name) VALUES (?1, ?2)", SQLITE_PREPARE_PERSISTENT);
    insertParameter = db.Prepare(
        "INSERT INTO event_parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)",
        SQLITE_PREPARE_PERSISTENT);
    insertProperty =
        db.Prepare("INSERT INTO user_properties (time, name, value) VALUES (?1, ?2, ?3)", SQLITE_PREPARE_PERSISTENT);

    // WAL: a reader in the shell never blocks the game's writes, and a commit killed halfway
    // never leaves the file half-written.
    db.UseWriteAheadLog();
    db.MarkUsable();
  }

  // A transaction left open by a failed write is undone, so the next write starts clean.
  void EndFailedTransaction() {
    if (!sqlite3_get_autocommit(db.Get())) sqlite3_exec(db.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // Declared before the statements so that they are finalized first.
  engine::sqlite::File db;
  engine::sqlite::Statement begin;
  engine::sqlite::Statement commit;
  engine::sqlite::Statement insertEvent;
  engine::sqlite::Statement insertParameter;
  engine::sqlite::Statement insertProperty;
};

std::unique_ptr<EventDatabase> EventDatabase::Open(const std::filesystem::path& file) {
  const auto tryOpen = [&file]() -> std::pair<std::unique_ptr<Connection>, std::optional<engine::sqlite::OpenFailure>> {
    try {
      return {std::make_unique<Connection>(file), std::nullopt};
    } catch (const engine::sqlite::OpenFailure& failure) {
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

  const std::filesystem::path aside = engine::sqlite::MoveAside(file, error);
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
  const sqlite3_int64 eventId = sqlite3_last_insert_rowid(c.db.Get());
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
                sqlite3_errmsg(connection->db.Get()));
  }
  failing = !succeeded;
}

}  // namespace analytics
