/*
 * Drives the analytics SDK against a real SQLite file in a temporary folder and then reads that
 * file back through RecordedEvents and RecordedUserProperties. Calls are queued to the SDK's own
 * thread, so a test must call Flush or destroy the SDK before it looks at the results. The tests
 * cover what is recorded, where the dependency check calls back, and what happens when the
 * database or its folder cannot be used. LogCapture is created ahead of the SDK where log lines
 * are counted.
 */
#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/engine/Log.h"
#include "tests/analytics/RecordedAnalytics.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using analytics::Analytics;
using analytics::DependencyStatus;
using analytics::Parameter;
using testing_support::RecordedEvent;
using testing_support::RecordedEvents;
using testing_support::RecordedUserProperties;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// The status passed to the callback together with the thread that ran it, so a test can check
// both.
struct CheckResult {
  DependencyStatus status;
  std::thread::id thread;
};

// Turns the asynchronous check into a blocking call. The callback writes to a local variable by
// reference, so Flush has to see it finished before this function returns. If it never ran, the
// test fails and the caller gets UnavailableOther with an empty thread id.
CheckResult Check(Analytics& sdk) {
  std::optional<CheckResult> result;
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    result = CheckResult{status, std::this_thread::get_id()};
    sdk.Flush();  // from the SDK's own thread: must not wait for itself
  });
  sdk.Flush();
  EXPECT_TRUE(result) << "the check did not complete by Flush";
  return result.value_or(CheckResult{DependencyStatus::UnavailableOther, {}});
}

// Opened in binary mode so that the content can be compared byte for byte.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The damaged copies beside the database, journals left out.
std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    // SQLite keeps these companion files beside a database under the same name plus a suffix.
    // Counting them would make one moved database look like several.
    const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.starts_with(std::string(Analytics::fileName) + ".damaged-") && !journal) found.push_back(entry.path());
  }
  return found;
}

// Creates the file if it is missing and runs the statements on it. The return type is void because
// ASSERT_EQ returns from the function it stands in; a failure here does not by itself stop the
// calling test.
void MakeDatabase(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace

TEST(AnalyticsSdk, RecordsOnlyWhileCollectionIsEnabledWithNamesParametersAndTypes) {
  TempFolder folder;
  const fs::path database = folder.path() / Analytics::fileName;
  {
    Analytics sdk(folder.path());
    // Collection is still off at this point, so neither this event nor the property after it may
    // appear in the file.
    sdk.LogEvent("before enabling");
    sdk.SetUserProperty("Early", "1");
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("plain");
    sdk.LogEvent("one", "mode", "City");
    // The values probe storage: 9,000,000,000 does not fit in 32 bits, the quote and semicolons
    // must be kept as plain text, "7" must stay text, and -1 must stay a negative integer.
    sdk.LogEvent("list", {{"amount", int64_t{9'000'000'000}},
                          {"Item_Name", "Robert'); DROP TABLE events;--"},
                          {"levelNumber", "7"},
                          {"balance", int64_t{-1}}});
    sdk.LogEvent(Analytics::eventSpendVirtualCurrency, Analytics::parameterVirtualCurrencyName, "Cash");
    sdk.SetUserProperty("Coins", "250");
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("after disabling");
  }  // the SDK records what is still queued before it ends

  // Order matters, both between events and between the parameters of one event, because the
  // vectors are compared element by element.
  const std::vector<RecordedEvent> expected = {
      {"plain", {}},
      {"one", {{"mode", "City"}}},
      {"list",
       {{"amount", int64_t{9'000'000'000}},
        {"Item_Name", "Robert'); DROP TABLE events;--"},
        {"levelNumber", "7"},
        {"balance", int64_t{-1}}}},
      {"spend_virtual_currency", {{"virtual_currency_name", "Cash"}}},
  };
  EXPECT_EQ(RecordedEvents(database), expected);
  EXPECT_EQ(RecordedUserProperties(database), (std::vector<std::pair<std::string, std::string>>{{"Coins", "250"}}));

  // A later run adds to the same record.
  {
    Analytics again(folder.path());
    // Switched on again because this is a new instance, and the test does not rely on the setting
    // being carried over.
    again.SetAnalyticsCollectionEnabled(true);
    again.LogEvent("next run");
  }
  const std::vector<RecordedEvent> events = RecordedEvents(database);
  // The first run left four events, so five are expected now. Asserted before back() is used.
  ASSERT_EQ(events.size(), expected.size() + 1);
  EXPECT_EQ(events.back().name, "next run");
}

TEST(AnalyticsSdk, TheCheckCompletesOnTheSdkThreadWithTheFoundOrSimulatedStatus) {
  // Pairs of simulated and expected status; an empty first value means nothing is simulated. All
  // cases share one SDK, so the last one also shows that a simulated failure can be replaced by
  // Available.
  const std::vector<std::pair<std::optional<DependencyStatus>, DependencyStatus>> cases = {
      {std::nullopt, DependencyStatus::Available},
      {DependencyStatus::UnavailableOther, DependencyStatus::UnavailableOther},
      {DependencyStatus::Available, DependencyStatus::Available},
  };
  TempFolder folder;
  Analytics sdk(folder.path());
  for (const auto& [simulated, expected] : cases) {
    SCOPED_TRACE(simulated ? analytics::StatusName(*simulated) : "not simulated");
    sdk.SimulateDependencyStatus(simulated);
    const CheckResult result = Check(sdk);
    EXPECT_EQ(result.status, expected);
    EXPECT_NE(result.thread, std::this_thread::get_id());
  }
}

TEST(AnalyticsSdk, InAHeadlessRunTheCheckCompletesAtTheStartOfTheNextFrame) {
  testing_support::TestEngine engine;
  Analytics& sdk = Analytics::Current();
  std::optional<DependencyStatus> status;
  sdk.CheckAndFixDependenciesAsync([&status](DependencyStatus found) { status = found; });
  sdk.Flush();
  // With the test engine present, Flush alone does not deliver the result. The callback waits for
  // the next frame, which Frames(1) runs.
  EXPECT_FALSE(status);
  engine.Frames(1);
  EXPECT_EQ(status, DependencyStatus::Available);
}

TEST(AnalyticsSdk, AnUnusableDatabaseIsMovedAsideWithOneLogLineAndANewOneRecords) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // Each case puts something different at the database's path before the SDK starts: a file that
  // is not SQLite, tables of another program, an unexpected user_version, an incomplete set of
  // tables, or a directory.
  const std::vector<Case> cases = {
      {"not a database", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "no SQLite in here"; }},
      {"foreign tables", [](const fs::path& file) { MakeDatabase(file, "CREATE TABLE players (name TEXT);"); }},
      {"unknown version", [](const fs::path& file) { MakeDatabase(file, "PRAGMA user_version = 7;"); }},
      {"missing table",
       [](const fs::path& file) {
         // Has an events table and user_version 1, but not the event_parameters and
         // user_properties tables that the reading helpers query.
         MakeDatabase(file, "CREATE TABLE events (id INTEGER PRIMARY KEY); PRAGMA user_version = 1;");
       }},
      {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path database = folder.path() / Analytics::fileName;
    c.make(database);
    // Stays empty for the directory case, which has no bytes to read, and the comparison further
    // down is then skipped.
    const std::string before = fs::is_regular_file(database) ? ReadBytes(database) : "";

    engine::LogCapture log;
    Analytics sdk(folder.path());
    EXPECT_EQ(Check(sdk).status, DependencyStatus::Available);
    // Must hold before Lines()[0] is used in the messages below.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("analytics: " + database.string() + " is damaged")) << log.Lines()[0];
    const std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains("moved it to " + aside[0].string())) << log.Lines()[0];
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(aside[0]), before);
    }

    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("fresh");
    sdk.Flush();
    // Exactly one event shows that the replacement database started empty and accepts new records.
    EXPECT_EQ(RecordedEvents(database), (std::vector<RecordedEvent>{{"fresh", {}}}));
  }
}

TEST(AnalyticsSdk, WithNoUsableFolderTheCheckFailsAndEventsAreDropped) {
  TempFolder folder;
  // A regular file takes the place of the data folder, so no database can be created beneath it.
  const fs::path notAFolder = folder.path() / "data";
  std::ofstream(notAFolder) << "a file where the data folder should be";

  engine::LogCapture log;
  Analytics sdk(notAFolder);
  EXPECT_EQ(Check(sdk).status, DependencyStatus::UnavailableStorage);
  sdk.SetAnalyticsCollectionEnabled(true);
  sdk.LogEvent("dropped");
  sdk.SetUserProperty("Coins", "1");
  sdk.Flush();
  // One line covers the whole failure: the dropped event and property add none of their own.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("analytics: cannot keep events in " + (notAFolder / Analytics::fileName).string()))
      << log.Lines()[0];
  // The file standing in the way must be left as it was.
  EXPECT_EQ(ReadBytes(notAFolder), "a file where the data folder should be");
}
