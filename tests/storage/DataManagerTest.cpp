/*
 * Runs DataManager inside a real engine and checks each step against the save file on disk. A test
 * wakes one or more components, changes the record in memory or the file itself, and then compares
 * the instance, the file and the log. The static DataManager::instance and the file at SavePath()
 * are the state the components share. The last tests leave the component out and drive the file
 * functions directly, with strange trailing bytes, leftover files and a process killed while
 * saving.
 */
#include "game/storage/DataManager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

#include "game/storage/PlayerDataCodec.h"
#include "game/storage/PlayerDataFile.h"
#include "platform/engine/Log.h"
#include "tests/support/Paths.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Reads the file again on each call, so a comparison shows what was written and not what the
// component holds in memory. A failed read is reported with its reason, but the record is still
// returned.
PlayerData Saved() {
  PlayerDataFileRead read = ReadPlayerDataFile(DataManager::SavePath());
  EXPECT_EQ(read.outcome, PlayerDataFileRead::Outcome::Loaded) << read.reason;
  return read.record;
}

PlayerData WithSessions(int sessions) {
  PlayerData record;
  record.noCustomSession = sessions;
  return record;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once.
void WriteRaw(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Stream buffer iterators copy every byte, white space included, which formatted reading would
// skip.
std::string ReadRaw(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

class DataManagerTest : public ::testing::Test {
 protected:
  // Tests look at the instance and the file right after this returns, with no frame stepped in
  // between.
  DataManager* Wake() { return engine.world().CreateObject("DataManager")->AddComponent<DataManager>(); }
  // The request alone is not enough: the frame after it is what carries out the quit and its save.
  void Quit() {
    engine->RequestQuit();
    engine.Frames(1);
  }
  TestEngine engine{FixturesDir()};
};

}  // namespace

TEST_F(DataManagerTest, FirstWakeOnAFreshInstallationCreatesTheFileWithOneSession) {
  EXPECT_FALSE(std::filesystem::exists(DataManager::SavePath()));
  DataManager* manager = Wake();
  EXPECT_EQ(DataManager::instance, manager);
  EXPECT_EQ(Saved(), WithSessions(1));
  EXPECT_EQ(Saved().extraHealth, 50);
  EXPECT_EQ(Saved().dataversion, 1);

  Quit();
  // Still 1: the save at quit must not count a second session.
  EXPECT_EQ(Saved(), WithSessions(1));
}

// Two records exist for a while. The first component counts 1 and saves it; the copy loads that 1,
// saves 2 and goes away, while the instance still holds 1.
TEST_F(DataManagerTest, ALaterCopyCountsItsOwnSessionAndIsDiscardedWhileTheInstanceKeepsItsCount) {
  engine->scenes().LoadSceneNow("WithDataManager", engine.world());
  DataManager* first = DataManager::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Saved().noCustomSession, 1);

  engine->scenes().LoadScene("WithDataManager");
  // The frames give the requested scene time to load and the copy's object time to disappear
  // before the objects are counted.
  engine.Frames(2);
  EXPECT_EQ(DataManager::instance, first);
  EXPECT_EQ(first->mData.noCustomSession, 1);
  EXPECT_EQ(Saved().noCustomSession, 2);  // written by the copy
  EXPECT_EQ(engine.world().FindGameObjectsWithTag("Untagged").size(), 1u);

  first->mData.totalWatchedRewardAds = 3;  // reaches the file at quit only
  EXPECT_EQ(Saved().totalWatchedRewardAds, 0);
  Quit();
  // The instance writes its whole record over the file, so the copy's 2 falls back to 1.
  EXPECT_EQ(Saved().noCustomSession, 1);
  EXPECT_EQ(Saved().totalWatchedRewardAds, 3);
}

TEST_F(DataManagerTest, AnUnusableFileIsRefusedKeptAsACopyAndReplacedAtTheNextSave) {
  // The damaged case keeps 100 of the record's 249 bytes, which ends the stream just after the
  // first letter of the class name.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"damaged", std::string(reinterpret_cast<const char*>(EncodePlayerData(WithSessions(4)).data()), 100)},
      {"foreign", "{\"noCustomSession\": 4}"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Each case gets its own engine, so a .damaged copy left by one case cannot change the name
    // used in the next.
    TestEngine fresh{FixturesDir()};
    const std::filesystem::path path = DataManager::SavePath();
    WriteRaw(path, bytes);
    // The capture has to exist before the component wakes, since the message is logged during the
    // wake.
    engine::LogCapture log;
    DataManager* manager = fresh.world().CreateObject("DataManager")->AddComponent<DataManager>();
    EXPECT_TRUE(log.Contains("save file " + path.string() + " cannot be used")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(manager->mData, PlayerData{});  // no session counted
    EXPECT_EQ(ReadRaw(path), bytes);          // no save at the wake
    EXPECT_EQ(ReadRaw(path.string() + ".damaged"), bytes);

    fresh->RequestQuit();
    fresh.Frames(1);
    EXPECT_EQ(Saved(), PlayerData{});
  }
}

// One more session would overflow the int32, so the wake must leave 2147483647 as it is, both in
// memory and in the file.
TEST_F(DataManagerTest, TheSessionCountStopsAtTheLargestValue) {
  ASSERT_EQ(WritePlayerDataFile(DataManager::SavePath(), WithSessions(std::numeric_limits<int32_t>::max())), "");
  DataManager* manager = Wake();
  EXPECT_EQ(manager->mData.noCustomSession, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Saved().noCustomSession, std::numeric_limits<int32_t>::max());
}

// The name .damaged is already taken, so the new copy goes to .damaged-2 and the older one keeps
// its content.
TEST_F(DataManagerTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
  const std::filesystem::path path = DataManager::SavePath();
  WriteRaw(path.string() + ".damaged", "older");
  WriteRaw(path, "newer");
  engine::LogCapture log;
  Wake();
  EXPECT_EQ(ReadRaw(path.string() + ".damaged"), "older");
  EXPECT_EQ(ReadRaw(path.string() + ".damaged-2"), "newer");
}

// Only the first component may create a missing file. A copy that wakes beside a living instance
// counts no session and writes nothing.
TEST_F(DataManagerTest, ACopyThatFindsNoFileDoesNothing) {
  DataManager* first = Wake();
  std::filesystem::remove(DataManager::SavePath());
  DataManager* copy = engine.world().CreateObject("Copy")->AddComponent<DataManager>();
  EXPECT_EQ(DataManager::instance, first);
  EXPECT_EQ(copy->mData.noCustomSession, 0);
  EXPECT_FALSE(std::filesystem::exists(DataManager::SavePath()));
}

// The games played decide, not the sessions: against 5 games in memory, a record with 4 is refused
// despite its 11 sessions, and one with 5 is taken. Bytes that do not decode change nothing. An
// accepted record is saved at once.
TEST_F(DataManagerTest, ImportReplacesTheRecordOnlyWithAsManyGamesPlayed) {
  DataManager* manager = Wake();
  manager->mData.noPlayedGames = 5;
  PlayerData equal = WithSessions(9);
  equal.noPlayedGames = 5;
  PlayerData smaller = WithSessions(11);
  smaller.noPlayedGames = 4;

  manager->loadCloudData(EncodePlayerData(smaller));
  EXPECT_EQ(manager->mData.noCustomSession, 1);
  manager->loadCloudData({1, 2, 3});
  EXPECT_EQ(manager->mData.noCustomSession, 1);
  manager->loadCloudData(EncodePlayerData(equal));
  EXPECT_EQ(manager->mData, equal);
  EXPECT_EQ(Saved(), equal);
  EXPECT_EQ(manager->getLocalSavedData(), EncodePlayerData(equal));
}

TEST_F(DataManagerTest, AWriteFailureIsLoggedAndTheRecordStays) {
  DataManager* manager = Wake();
  const std::filesystem::path path = DataManager::SavePath();
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // nothing can be renamed over a folder
  manager->mData.curentReachedLevel = 3;
  engine::LogCapture log;
  manager->saveLocal();
  EXPECT_TRUE(log.Contains("was not written"));
  EXPECT_EQ(manager->mData.curentReachedLevel, 3);
}

TEST(PlayerDataFile, ARecordFollowedByOtherBytesLoadsHoweverManyThereAre) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "playerData.data";
  const std::vector<uint8_t> record = EncodePlayerData(WithSessions(7));
  // The longest tail is over 3 MB behind a record of 249 bytes, so neither the file's size nor its
  // tail may decide whether it loads.
  for (const size_t trailing : {size_t{10}, size_t{100 * 1024}, size_t{3 * 1024 * 1024}}) {
    SCOPED_TRACE(trailing);
    WriteRaw(file, std::string(record.begin(), record.end()) + std::string(trailing, '\x42'));
    const PlayerDataFileRead read = ReadPlayerDataFile(file);
    ASSERT_EQ(read.outcome, PlayerDataFileRead::Outcome::Loaded) << read.reason;
    EXPECT_EQ(read.record, WithSessions(7));
  }
}

TEST(PlayerDataFile, OnlyAnInterruptedSavesTemporaryFileIsRemoved) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "playerData.data";
  // These names come close to that of a temporary file but must stay: "old" is too short an
  // ending, "abc-12" has a hyphen in it, and the others lack the leading dot and "saving-".
  const std::vector<std::string> players = {"playerData.data.backup", "playerData.data.old-v1",
                                            "playerData.data.damaged", ".playerData.data.saving-old",
                                            ".playerData.data.saving-abc-12", "playerData.data.XyZ123"};
  for (const std::string& name : players) WriteRaw(folder.path() / name, "the player's");
  WriteRaw(folder.path() / ".playerData.data.saving-Ab3dE9", "torn");
  RemoveInterruptedSaves(file);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) left.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = players;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// A save killed at any moment leaves the old or the new record, never a torn file.
TEST(PlayerDataFile, KillDuringSaveLeavesTheOldOrTheNewRecord) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "playerData.data";
  const PlayerData before = WithSessions(1);
  const PlayerData after = WithSessions(2);
  ASSERT_EQ(WritePlayerDataFile(file, before), "");
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test. Even
      // rounds write `after` and odd ones `before`, so each save changes the content.
      for (int i = 0;; ++i) WritePlayerDataFile(file, i % 2 ? before : after);
    }
    // The wait grows from 1000 to 14300 microseconds over the 20 rounds, so the kills land at
    // different points of a save.
    usleep(1000 + round * 700);
    kill(child, SIGKILL);
    // Waits until the child is really gone; before that it could still be writing while the file
    // is read.
    waitpid(child, nullptr, 0);
    PlayerDataFileRead read = ReadPlayerDataFile(file);
    ASSERT_EQ(read.outcome, PlayerDataFileRead::Outcome::Loaded) << read.reason;
    EXPECT_TRUE(read.record == before || read.record == after);
  }
  // A killed save may leave its temporary file behind; after this call only the save file itself
  // may remain.
  RemoveInterruptedSaves(file);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"playerData.data"});
}
