// Enemy backup waves: totals raised at the call, a countdown on game time, waves in order.
#include "game/missions/DesertLevelHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/Time.h"
#include "tests/session/LevelFixture.h"

namespace {

using level_test::LevelTest;

// The total rises at once by three, from 10 to 13, while the wave itself waits out the countdown.
TEST_F(LevelTest, BackupCallRaisesTheTotalAndSendsTheFirstWaveSixSecondsLater) {
  Build("Desert", 0);  // level 0 has 10 enemies
  Manager().OnEnemyBackupCall();
  EXPECT_EQ(TextOf("Canvas/tallyTotal"), "13");
  EXPECT_EQ(Constants::totalEnemies, 13);
  EXPECT_TRUE(Active("Canvas/enemyBackupMessage"));
  std::vector<std::string> shown;
  // At 60 frames a second, 354 frames stop just short of the six-second mark.
  for (int frame = 0; frame < 354; ++frame) {  // 5.9 s
    Frames(1);
    // Keeps a text only when it changes, so the list shows the countdown's sequence rather than
    // one entry per frame.
    if (shown.empty() || shown.back() != TextOf("Canvas/counterText")) shown.push_back(TextOf("Canvas/counterText"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_FALSE(Active("Wave0"));
  RunFor(0.2f);
  EXPECT_TRUE(Active("Wave0"));
  EXPECT_FALSE(Active("Canvas/enemyBackupMessage"));
  EXPECT_EQ(Constants::currentEnemyBackup, 1);
}

TEST_F(LevelTest, APauseDelaysTheWaveByItsLength) {
  Build("Desert", 0);
  Manager().OnEnemyBackupCall();
  RunFor(2.0f);
  Manager().OnPauseButtonClick();
  RunFor(10.0f);
  Manager().OnResumeButtonClick();
  // 2 seconds before the pause plus 3.9 after make 5.9; the 10 paused seconds must not count. The
  // next 0.2 crosses six.
  RunFor(3.9f);
  EXPECT_FALSE(Active("Wave0"));
  RunFor(0.2f);
  EXPECT_TRUE(Active("Wave0"));
}

TEST_F(LevelTest, ASecondCallRestartsTheCountAndRaisesTheTotalAgain) {
  Build("Desert", 0);
  Manager().OnEnemyBackupCall();
  RunFor(3.0f);
  Manager().OnEnemyBackupCall();
  // Both calls add their three: 10 + 3 + 3.
  EXPECT_EQ(TextOf("Canvas/tallyTotal"), "16");
  EXPECT_EQ(DesertLevelHandler::instance->desertTotalEnemies[0], 16);
  // Measured from the second call. Had the first countdown survived, its wave would have appeared
  // about 3 seconds in.
  RunFor(5.9f);
  EXPECT_FALSE(Active("Wave0"));
  RunFor(0.2f);
  EXPECT_TRUE(Active("Wave0"));
  EXPECT_FALSE(Active("Wave1"));
  EXPECT_EQ(Constants::currentEnemyBackup, 1);
}

// Twenty seconds is well past one countdown, so each call finishes before the next and sends its
// own wave.
TEST_F(LevelTest, CallsTwentySecondsApartSendBothWavesInOrderAndNothingPastTheList) {
  Build("Desert", 0);
  Manager().OnEnemyBackupCall();
  RunFor(20.0f);
  Manager().OnEnemyBackupCall();
  RunFor(20.0f);
  EXPECT_TRUE(Active("Wave0"));
  EXPECT_TRUE(Active("Wave1"));
  EXPECT_EQ(Constants::totalEnemies, 16);
  // A third wave the scene never prepared: the warning goes, nothing is sent.
  Manager().OnEnemyBackupCall();
  RunFor(7.0f);
  EXPECT_FALSE(Active("Canvas/enemyBackupMessage"));
  EXPECT_EQ(Constants::currentEnemyBackup, 2);
}

TEST_F(LevelTest, AnUnknownCampaignStillWarnsAndSendsButRaisesNoTotal) {
  Build("Jungle", 0);
  // Set by hand as a known starting value, so an unwanted raise would show.
  Constants::totalEnemies = 10;
  Manager().OnEnemyBackupCall();
  EXPECT_EQ(Constants::totalEnemies, 10);
  RunFor(6.1f);
  EXPECT_TRUE(Active("Wave0"));
}

TEST_F(LevelTest, AFailureAfterTwoWavesHidesTheSirenAndOnlyTheSecondWave) {
  Build("Desert", 0);
  Manager().OnEnemyBackupCall();
  // Seven seconds lets each countdown finish, so both waves are out when the level fails.
  RunFor(7.0f);
  Manager().OnEnemyBackupCall();
  RunFor(7.0f);
  Object("Siren").SetActive(true);
  Manager().OnLevelFail();
  // Steps past two seconds before checking what the failure has hidden.
  RunFor(2.1f);
  EXPECT_FALSE(Active("Siren"));
  EXPECT_TRUE(Active("Wave0"));
  EXPECT_FALSE(Active("Wave1"));
}

}  // namespace
