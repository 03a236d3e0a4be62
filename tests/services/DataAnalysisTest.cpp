/*
 * These tests drive the analytics service through its public calls and compare what the SDK wrote
 * to its database, and what reached the log, with exact expected lists. The service works only
 * after a dependency check that takes two frames, so the cases are split by when a call is made:
 * before the check, after it succeeds, or after it fails. One catalogue of operations serves both
 * sides, once to prove that each call records its events and once to prove that the same calls
 * leave nothing behind. Further cases cover the start-up properties, a duplicate service in a
 * later scene, and sessions raised by the data manager.
 */
#include "game/services/dataAnalysis.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Log.h"
#include "tests/analytics/RecordedAnalytics.h"
#include "tests/support/Paths.h"
#include "tests/support/TestEngine.h"

namespace {

using analytics::DependencyStatus;
using testing_support::RecordedEvent;
using testing_support::TestEngine;
using Properties = std::vector<std::pair<std::string, std::string>>;

// One operation with everything it must leave behind once the service works.
struct Operation {
  // Shown as the trace label, so a failure inside the loop names the operation.
  const char* what;
  std::function<void(dataAnalysis&)> call;
  // Compared in order and in full, so an extra event fails as surely as a missing one.
  std::vector<RecordedEvent> events;
  std::vector<std::string> debugLines;
};

// Gives every named event the same two properties. The level is text, matching what the service is
// passed, so "0" is an ordinary value.
std::vector<RecordedEvent> LevelEvents(const std::vector<const char*>& names, const char* mode, const char* level) {
  std::vector<RecordedEvent> events;
  for (const char* name : names) events.push_back({name, {{"mode", mode}, {"levelNumber", level}}});
  return events;
}

const std::vector<Operation>& Catalogue() {
  // Built once on first use and then only read. Each entry must hold on a service that has already
  // run the earlier ones, because the recording test goes through them all on one instance. A
  // purchase expects two events of the same name, the currency first and then the integer amount
  // with the item, but only one debug line.
  static const std::vector<Operation> operations = {
      {"session start", [](dataAnalysis& s) { s.Set_CustomSession(false); }, {{"CustomSession_Start", {}}},
       {"CustomSession_Start  Event"}},
      {"session end", [](dataAnalysis& s) { s.Set_CustomSession(true); }, {{"CustomSession_End", {}}},
       {"CustomSession_End  Event"}},
      {"level start", [](dataAnalysis& s) { s.SetLevel_StartEvent("City", "3"); },
       LevelEvents({"Level_Start"}, "City", "3"), {"Level_Start  Event"}},
      {"level won with reached level 5",
       [](dataAnalysis& s) {
         // Two calls make up this entry: the completion yields Level_Complete and Level_Won, and
         // the funnel call adds a third event with the level count in its name.
         s.SetLevel_CompletedEvent("Desert", "4", true);
         s.SetLevelCompleteFunnel(5);
       },
       [] {
         // Run on the spot, since the funnel event has no properties and must be appended to the
         // list LevelEvents returns.
         auto events = LevelEvents({"Level_Complete", "Level_Won"}, "Desert", "4");
         events.push_back({"Completed_5_Levels", {}});
         return events;
       }(),
       {"Level_Complete  Event", "Level_Won  Event", "Level_Complete_Funnel  Event"}},
      {"level lost", [](dataAnalysis& s) { s.SetLevel_CompletedEvent("City", "0", false); },
       LevelEvents({"Level_Complete", "Level_Lost"}, "City", "0"), {"Level_Complete  Event", "Level_Lost  Event"}},
      {"funnel of 16", [](dataAnalysis& s) { s.SetLevelCompleteFunnel(16); }, {{"Completed_16_Levels", {}}},
       {"Level_Complete_Funnel  Event"}},
      {"level restart", [](dataAnalysis& s) { s.setLevel_RestartEvent("Desert", "7"); },
       LevelEvents({"Level_Restart"}, "Desert", "7"), {"Level_Restart  Event"}},
      {"gun upgrade", [](dataAnalysis& s) { s.SpentCash(1500, "Upgraded_Gun_3"); },
       {{"spend_virtual_currency", {{"virtual_currency_name", "Cash"}}},
        {"spend_virtual_currency", {{"amount", int64_t{1500}}, {"Item_Name", "Upgraded_Gun_3"}}}},
       {"SpentCash  Event"}},
      {"grenade", [](dataAnalysis& s) { s.SpentCash(250, "Bought_Grenade"); },
       {{"spend_virtual_currency", {{"virtual_currency_name", "Cash"}}},
        {"spend_virtual_currency", {{"amount", int64_t{250}}, {"Item_Name", "Bought_Grenade"}}}},
       {"SpentCash  Event"}},
      {"reward ad ordered", [](dataAnalysis& s) { s.setRewardAdOrdered(); }, {{"Reward_Ad_Ordered", {}}},
       {"Reward_Ad_Ordered  Event"}},
      {"reward ad started", [](dataAnalysis& s) { s.setRewardAdStarted(); }, {{"Reward_Ad_Start", {}}},
       {"Reward_Ad_Start  Event"}},
      {"debug line", [](dataAnalysis& s) { s.DebugEvent("Custom"); }, {}, {"Custom  Event"}},
  };
  return operations;
}

class DataAnalysisTest : public ::testing::Test {
 protected:
  // The service does not begin its check here; that happens in the first frame stepped afterwards,
  // which leaves tests room to act before it.
  dataAnalysis* CreateService() {
    return engine.world().CreateObject("dataAnalysis")->AddComponent<dataAnalysis>();
  }
  DataManager* CreateDataManager() {
    return engine.world().CreateObject("DataManager")->AddComponent<DataManager>();
  }
  // The frame that starts the service and asks the SDK, and the frame at whose start the
  // headless SDK completes the check and whose Update takes the outcome up.
  void CompleteStartUp() { engine.Frames(2); }
  analytics::Analytics& Sdk() { return engine->Service<analytics::Analytics>(); }
  std::vector<RecordedEvent> Events() {
    // Flushing first makes sure events still held by the SDK are in the database before it is
    // read. The list covers everything since the engine was created, not just the latest call.
    Sdk().Flush();
    return testing_support::RecordedEvents(Sdk().DatabasePath());
  }
  Properties UserProperties() {
    Sdk().Flush();
    return testing_support::RecordedUserProperties(Sdk().DatabasePath());
  }
  // Every operation, with no event, property or debug line left behind.
  void ExpectEveryOperationDropped(dataAnalysis& service) {
    // Capture starts before the calls, so even a debug line without an event would be noticed.
    engine::LogCapture log;
    for (const Operation& operation : Catalogue()) operation.call(service);
    // Called separately because the catalogue has no entry for it; it is what would otherwise fill
    // the user properties.
    service.SetProperties();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{});
    EXPECT_EQ(UserProperties(), Properties{});
  }

  TestEngine engine{FixturesDir()};
};

}  // namespace

TEST_F(DataAnalysisTest, StartUpSetsTheUserPropertiesInOrderOnceTheCheckSucceeds) {
  // Set before start-up because the cash becomes the Coins property when the check succeeds.
  Constants::SetCash(1234);
  dataAnalysis* service = CreateService();
  DataManager* data = CreateDataManager();  // counts a session before the check has finished
  // Written before any frame runs, so the values are in place when the properties are read. The 3
  // is expected under two property names, and the 7 under Number_Of_Playedgames.
  data->mData.totalWatchedRewardAds = 3;
  data->mData.noPlayedGames = 7;
  EXPECT_FALSE(service->canWork);

  engine::LogCapture log;
  engine.Frames(1);
  // After one frame the check has been asked for but not answered, so the service must neither
  // work nor have set anything.
  EXPECT_FALSE(service->canWork);
  EXPECT_EQ(UserProperties(), Properties{});
  engine.Frames(1);
  EXPECT_TRUE(service->canWork);
  // The properties are set before the service reports itself initialised, and the start line shows
  // that the check begins in a frame rather than at creation.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"data analysis start", "User Properties is set", "Initialized  Data Analytics"}));
  EXPECT_EQ(UserProperties(), (Properties{{"Coins", "1234"},
                                          {"Total_Reward_Ads_Watched", "3"},
                                          {"Total_Watched_Ads", "3"},
                                          {"Number_Of_Playedgames", "7"}}));
  // The session start raised before the check was dropped, not kept for later.
  EXPECT_EQ(Events(), std::vector<RecordedEvent>{});
}

// With no data manager in the world, the three properties taken from its record are skipped with a
// log line, but start-up still completes.
TEST_F(DataAnalysisTest, WithoutASaveRecordOnlyCoinsIsSet) {
  Constants::SetCash(40);
  engine::LogCapture log;
  CreateService();
  CompleteStartUp();
  EXPECT_EQ(UserProperties(), (Properties{{"Coins", "40"}}));
  EXPECT_TRUE(log.Contains("there is no save record"));
  EXPECT_TRUE(log.Contains("Initialized  Data Analytics"));
}

TEST_F(DataAnalysisTest, EachOperationRecordsItsEventsAndDebugLines) {
  dataAnalysis* service = CreateService();
  CompleteStartUp();
  ASSERT_TRUE(service->canWork);
  for (const Operation& operation : Catalogue()) {
    SCOPED_TRACE(operation.what);
    // Events pile up across the loop, so the count beforehand marks where this operation's own
    // begin. After session start and session end, for example, it is 2 and the comparison starts
    // at index 2.
    const size_t before = Events().size();
    engine::LogCapture log;
    operation.call(*service);
    const std::vector<RecordedEvent> events = Events();
    EXPECT_EQ(std::vector<RecordedEvent>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
              operation.events);
    EXPECT_EQ(log.Lines(), operation.debugLines);
  }
}

TEST_F(DataAnalysisTest, OperationsBeforeTheCheckSucceedsAreDroppedNotQueued) {
  dataAnalysis* service = CreateService();
  // Runs the whole catalogue too early. Had any of it been queued, it would appear ahead of the
  // single event checked at the end.
  ExpectEveryOperationDropped(*service);

  CompleteStartUp();
  ASSERT_TRUE(service->canWork);
  service->setRewardAdOrdered();
  EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{"Reward_Ad_Ordered", {}}}));
}

TEST_F(DataAnalysisTest, AfterAFailedCheckTheServiceStaysSilentAndNeverRetries) {
  // Must come before the first frame, in which the service asks for the check.
  Sdk().SimulateDependencyStatus(DependencyStatus::UnavailableOther);
  CreateDataManager();
  engine::LogCapture log;
  dataAnalysis* service = CreateService();
  CompleteStartUp();
  // Two more seconds of frames give a retry time to show itself; the exact two-line log below
  // would then contain more.
  engine.RunFor(2.0f);
  Sdk().Flush();
  EXPECT_FALSE(service->canWork);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "data analysis start",
                             "analytics is unavailable: its dependency check reported UnavailableOther"}));
  // The failure is permanent, so calls made long afterwards are dropped just like those made
  // before a check.
  ExpectEveryOperationDropped(*service);
}

TEST_F(DataAnalysisTest, ASecondServiceInALaterSceneDiscardsItself) {
  engine->scenes().LoadSceneNow("WithDataAnalysis", engine.world());
  // Remembered so that later checks can tell the surviving service from a newcomer.
  dataAnalysis* first = dataAnalysis::instance;
  ASSERT_NE(first, nullptr);
  CompleteStartUp();
  ASSERT_TRUE(first->canWork);

  engine::LogCapture log;
  // Loads the same scene again, which brings a second service with it. The first has to persist
  // through the load, and the copy has to remove itself within the frames that follow.
  engine->scenes().LoadScene("WithDataAnalysis");
  engine.Frames(3);
  EXPECT_EQ(dataAnalysis::instance, first);
  // One match, together with the unchanged instance, shows that the newcomer is the one that went.
  EXPECT_EQ(engine.world().FindObjectsOfType<dataAnalysis>().size(), 1u);
  EXPECT_FALSE(log.Contains("data analysis start"));  // the copy never asks the SDK again
  EXPECT_TRUE(first->canWork);
}

TEST_F(DataAnalysisTest, TheDataManagersSessionsAreRecordedOnceTheServiceWorks) {
  CreateService();
  // The service must be working before the data manager exists, since a session start raised
  // earlier would be dropped.
  CompleteStartUp();
  engine::LogCapture log;
  CreateDataManager();  // a fresh folder: the first session is counted
  EXPECT_EQ(DataManager::instance->mData.noCustomSession, 1);
  // Nothing was recorded during the service's own start-up, so this is the only event so far.
  EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{"CustomSession_Start", {}}}));
  EXPECT_TRUE(log.Contains("CustomSession_Start  Event"));

  engine->RequestQuit();
  // The quit request is followed by one frame before the closing event is looked for.
  engine.Frames(1);
  EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{"CustomSession_Start", {}}, {"CustomSession_End", {}}}));
}
