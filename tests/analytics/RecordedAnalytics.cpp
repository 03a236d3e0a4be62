/*
 * Reads an analytics database back into plain structs for comparison in tests, and prints those
 * structs when a comparison fails. Both readers go through Query, which opens and closes its own
 * connection on each call and reports SQL trouble as a test failure instead of throwing. Events
 * are rebuilt in two passes, first the events and then their parameters, joined by event id.
 */
#include "tests/analytics/RecordedAnalytics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace testing_support {
namespace {

// Runs a query on a connection of its own and hands each row to `row`. Read-write, as a
// read-only connection cannot open a WAL database whose writer has closed.
void Query(const std::filesystem::path& database, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
  // The open below does not include the create flag, so a missing file would be reported as a
  // failure. Returning here gives the caller an empty result instead.
  if (!std::filesystem::exists(database)) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << database << ": " << sqlite3_errmsg(db);
    // SQLite usually hands out a connection even when opening fails, and it has to be closed as
    // well.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
  }
  // Finalized before closing, since sqlite3_close refuses a connection with open statements. After
  // a failed prepare the pointer is null, which finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

std::string Text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // A NULL column becomes an empty string. The length comes from SQLite, so text with a zero byte
  // inside is not cut short.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

}  // namespace

std::vector<RecordedEvent> RecordedEvents(const std::filesystem::path& database) {
  std::vector<RecordedEvent> events;
  // Maps a row id to a position in events, as ids need not start at 0 or be contiguous: ids 3 and
  // 8 would map to 0 and 1.
  std::unordered_map<int64_t, size_t> indexOfId;
  Query(database, "SELECT id, name FROM events ORDER BY id", [&](sqlite3_stmt* row) {
    indexOfId[sqlite3_column_int64(row, 0)] = events.size();
    events.push_back({Text(row, 1), {}});
  });
  Query(database, "SELECT event_id, name, value FROM event_parameters ORDER BY event_id, position",
        [&](sqlite3_stmt* row) {
          analytics::Parameter parameter{Text(row, 1), Text(row, 2)};
          if (sqlite3_column_type(row, 2) == SQLITE_INTEGER) parameter.value = sqlite3_column_int64(row, 2);
          // Rows arrive sorted by position, so appending restores the parameter order. A parameter
          // whose event does not exist makes at() throw.
          events.at(indexOfId.at(sqlite3_column_int64(row, 0))).parameters.push_back(std::move(parameter));
        });
  return events;
}

std::vector<std::pair<std::string, std::string>> RecordedUserProperties(const std::filesystem::path& database) {
  std::vector<std::pair<std::string, std::string>> properties;
  Query(database, "SELECT name, value FROM user_properties ORDER BY id",
        [&](sqlite3_stmt* row) { properties.emplace_back(Text(row, 0), Text(row, 1)); });
  return properties;
}

void PrintTo(const RecordedEvent& event, std::ostream* out) {
  *out << event.name << " {";
  for (const analytics::Parameter& parameter : event.parameters) {
    *out << " ";
    analytics::PrintTo(parameter, out);
  }
  *out << " }";
}

}  // namespace testing_support

namespace analytics {

// Lives in the namespace of Parameter so that GoogleTest finds it by argument-dependent lookup.
// Integers are marked and text is quoted, so a mismatch between 7 and "7" is visible in the
// output.
void PrintTo(const Parameter& parameter, std::ostream* out) {
  *out << parameter.name << "=";
  if (const auto* number = std::get_if<int64_t>(&parameter.value)) {
    *out << *number << " (integer)";
  } else {
    *out << '"' << std::get<std::string>(parameter.value) << '"';
  }
}

}  // namespace analytics
