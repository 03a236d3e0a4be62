#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/Parameter.h"

namespace analytics {

// The SDK's local record, an SQLite file anyone can query with the sqlite3 shell:
//   events (id, time, name): one row per event, time in Unix milliseconds;
//   event_parameters (event_id, position, name, value): its parameters in order, the value
//     stored as SQLite text or integer (typeof(value) tells which);
//   user_properties (id, time, name, value): one row per property set, the latest row of a
//     name being its current value.
// Every value is bound as a statement parameter. Used from one thread at a time.
class EventDatabase {
 public:
  // Opens or creates `file`. A damaged file, or anything else that is not our database, is
  // moved aside as <file>.damaged-<time> (never deleted) and a new one takes its place, with
  // one log line. Empty, after one log line, when no database can be used there.
  static std::unique_ptr<EventDatabase> Open(const std::filesystem::path& file);
  ~EventDatabase();
  EventDatabase(const EventDatabase&) = delete;
  EventDatabase& operator=(const EventDatabase&) = delete;

  // Each is one transaction, committed before it returns. A failure is logged, once until a
  // write succeeds again, and the record is dropped.
  void AddEvent(int64_t time, const std::string& name, const std::vector<Parameter>& parameters);
  void AddUserProperty(int64_t time, const std::string& name, const std::string& value);

 private:
  struct Connection;

  EventDatabase(std::filesystem::path file, std::unique_ptr<Connection> connection);
  void Report(bool succeeded, std::string_view what);

  std::filesystem::path file;
  std::unique_ptr<Connection> connection;
  bool failing = false;
};

}  // namespace analytics
