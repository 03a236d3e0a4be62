#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/services/AdmobAdsService.h"
#include "game/services/ServicesManager.h"
#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/ads/MobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace {

using ads::AdsOutcome;
using Phase = ads::VideoPlayer::Phase;
using testing_support::TestEngine;

constexpr char requested[] = "Requesting reward ad";

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The main menu's persistent services on the quick test network: the SDK initialises at 0.5 s,
// a load is answered 1 s after it goes out, a video lasts 2 s. Nothing here is the main menu or
// a level, so a reward changes the cash and no display.
class RewardedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine->scenes().LoadSceneNow("WithAdsServices", engine.world()); }

  ads::MobileAds& Sdk() { return ads::MobileAds::Current(); }
  ServicesManager& Services() { return *ServicesManager::Instance; }
  // Until the first video has loaded.
  void StartUp() {
    engine.RunFor(1.6f);
    ASSERT_TRUE(Sdk().RewardedVideo().IsLoaded());
  }
  // Frames until the video on screen has gone, and the frame after.
  void UntilClosed() {
    for (int frame = 0; frame < 600 && Sdk().Player().phase() != Phase::Idle; ++frame) engine.Frames(1);
    ASSERT_EQ(Sdk().Player().phase(), Phase::Idle);
  }
  int Watched() { return DataManager::instance->mData.totalWatchedRewardAds; }
  // The real time of each load that goes out until `seconds` have passed.
  std::vector<double> LoadTimes(double seconds) {
    engine::LogCapture log;
    std::vector<double> times;
    while (engine::Time::realtimeAsDouble() < seconds) {
      const long before = Count(log.Lines(), requested);
      engine.Frames(1);
      if (Count(log.Lines(), requested) > before) times.push_back(engine::Time::realtimeAsDouble());
    }
    return times;
  }

  TestEngine engine{FixturesDir()};
};

}  // namespace

TEST_F(RewardedAdsTest, TwoVideosWatchedToTheEndGrant200EachAfterItsOwnClose) {
  StartUp();
  EXPECT_TRUE(DataManager::instance->InitializedAdMob);
  EXPECT_TRUE(Sdk().MediatedNetworkConsent());
  // Whatever the button's number, the grant is the same.
  for (const int adNumber : {1, 7}) {
    SCOPED_TRACE(adNumber);
    const int before = Constants::GetCash();
    Services().ShowRewardAd(adNumber);
    ASSERT_EQ(Sdk().Player().phase(), Phase::Playing);
    engine.RunFor(1.9f);
    EXPECT_EQ(Constants::GetCash(), before);

    engine::LogCapture log;
    UntilClosed();
    EXPECT_EQ(Constants::GetCash(), before + 100);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"end of complete video function", "calliung main thread",
                                                     "handling reward ad completed", requested}));
    engine.RunFor(1.1f);
    EXPECT_TRUE(Sdk().RewardedVideo().IsLoaded());
  }
  EXPECT_EQ(Constants::GetCash(), 200);
  EXPECT_EQ(Watched(), 2);
}

TEST_F(RewardedAdsTest, AVideoClosedEarlyGrantsNothingAndTheNextIsRequested) {
  StartUp();
  Sdk().SimulateOutcome(AdsOutcome::Close);
  Services().ShowRewardAd(1);
  engine::LogCapture log;
  UntilClosed();
  engine.Frames(1);
  EXPECT_EQ(Constants::GetCash(), 0);
  EXPECT_EQ(Watched(), 0);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"calliung main thread", requested}));
  engine.RunFor(1.1f);
  EXPECT_TRUE(Sdk().RewardedVideo().IsLoaded());
}

// Each case on an engine of its own: the first services of a process stay its instances.
TEST(RewardedAdsTaps, TwoTapsWithoutALoadedVideoSendOneLoadAndOrderTwice) {
  const std::vector<std::pair<const char*, float>> cases = {
      {"before the SDK is initialised", 0.1f},
      {"while the first load is outstanding", 0.6f},
  };
  for (const auto& [when, at] : cases) {
    SCOPED_TRACE(when);
    TestEngine fresh(FixturesDir());
    fresh->scenes().LoadSceneNow("WithAdsServices", fresh.world());
    engine::LogCapture log;
    fresh.RunFor(at);
    ServicesManager::Instance->ShowRewardAd(1);
    ServicesManager::Instance->ShowRewardAd(1);
    fresh.RunFor(1.6f - at);
    EXPECT_EQ(Count(log.Lines(), requested), 1);
    EXPECT_EQ(Count(log.Lines(), "Reward_Ad_Ordered  Event"), 2);
    EXPECT_EQ(Count(log.Lines(), "Reward_Ad_Start  Event"), 0);
    EXPECT_TRUE(ads::MobileAds::Current().RewardedVideo().IsLoaded());
  }
}

TEST_F(RewardedAdsTest, FailedLoadsAreRetriedAfterDoublingPausesUpToAMinuteAndAgainSoonAfterAVideo) {
  Sdk().SimulateOutcome(AdsOutcome::Fail);
  // Each load fails 1 s after it goes out; the pause before the next doubles from 1 s to 60 s.
  const std::vector<double> times = LoadTimes(260.0);
  const std::vector<double> pauses = {1, 2, 4, 8, 16, 32, 60, 60};
  ASSERT_GE(times.size(), pauses.size() + 1);
  for (size_t i = 0; i < pauses.size(); ++i) {
    EXPECT_NEAR(times[i + 1] - times[i], 1.0 + pauses[i], 2.0 * TestEngine::frame) << "after failure " << i + 1;
  }

  // A video found loaded starts the pauses again from the first.
  Sdk().SimulateOutcome(AdsOutcome::Watch);
  engine.RunFor(62.0f);
  ASSERT_TRUE(Sdk().RewardedVideo().IsLoaded());
  Services().ShowRewardAd(1);
  UntilClosed();  // the next load goes out, and fails
  Sdk().SimulateOutcome(AdsOutcome::Fail);
  const double start = engine::Time::realtimeAsDouble();
  const std::vector<double> after = LoadTimes(start + 5.0);
  ASSERT_FALSE(after.empty());
  EXPECT_NEAR(after[0] - start, 1.0 + 1.0, 2.0 * TestEngine::frame);
  EXPECT_EQ(Constants::GetCash(), 100);
}

TEST_F(RewardedAdsTest, ThePersistentServicesSurviveALevelAndBack) {
  StartUp();
  ServicesManager* services = ServicesManager::Instance;
  AdmobAdsService* ads = AdmobAdsService::Instance;
  engine::LogCapture log;
  engine->scenes().LoadScene("Second");
  engine.Frames(2);
  EXPECT_EQ(ServicesManager::Instance, services);
  EXPECT_EQ(AdmobAdsService::Instance, ads);
  // Neither the main menu nor a level manager: the cash is credited all the same.
  Services().ShowRewardAd(1);
  UntilClosed();
  EXPECT_EQ(Constants::GetCash(), 100);
  engine.RunFor(1.1f);

  engine->scenes().LoadScene("WithAdsServices");
  engine.Frames(2);
  EXPECT_EQ(ServicesManager::Instance, services);
  EXPECT_EQ(AdmobAdsService::Instance, ads);
  EXPECT_EQ(engine.world().FindObjectsOfType<ServicesManager>().size(), 1u);
  EXPECT_EQ(engine.world().FindObjectsOfType<AdmobAdsService>().size(), 1u);
  // The copies neither initialise the SDK again nor ask for another video.
  EXPECT_EQ(Count(log.Lines(), requested), 1);
  Services().ShowRewardAd(1);
  UntilClosed();
  EXPECT_EQ(Constants::GetCash(), 200);
}

TEST_F(RewardedAdsTest, CashThatCannotGrowByTheRewardStaysAtTheMostItCanHold) {
  Constants::SetCash(INT_MAX - 50);
  StartUp();
  Services().ShowRewardAd(1);
  UntilClosed();
  EXPECT_EQ(Constants::GetCash(), INT_MAX);
}

// As in a window: the SDK's thread answers on real time while the frames run, so the hand-off
// is truly between two threads running at once (the sanitizer build checks it).
TEST(RewardedAdsOnRealTime, AVideoWatchedWhileTheSdkRunsOnItsOwnTimeIsRewardedOnTheMainThread) {
  namespace fs = std::filesystem;
  testing_support::TempFolder data, content;
  fs::create_directories(content.path() / "scenes");
  fs::copy_file(FixturesDir() / "scenes" / "WithAdsServices.json", content.path() / "scenes" / "WithAdsServices.json");
  fs::create_directories(content.path() / "ads");
  std::ofstream(content.path() / "ads" / "network.json")
      << R"({"initializationDelaySeconds": 0.01, "loadDelaySeconds": 0.01, "fillRate": 1,
             "adUnits": {"test-rewarded": {"video": "video.json"}}})";
  std::ofstream(content.path() / "ads" / "video.json") << R"({"lengthSeconds": 1, "backgroundTop": "#000000",
                                                              "elements": []})";
  engine::Engine engine(
      engine::EngineOptions{.dataFolder = data.path(), .contentFolder = content.path(), .headless = false});
  engine.scenes().LoadSceneNow("WithAdsServices", engine.world());
  ads::MobileAds& sdk = ads::MobileAds::Current();
  sdk.SimulateOutcome(AdsOutcome::Watch);
  auto last = std::chrono::steady_clock::now();
  const auto deadline = last + std::chrono::seconds(20);
  bool asked = false;
  while (Constants::GetCash() < 100 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = std::chrono::steady_clock::now();
    engine.Step(std::chrono::duration<float>(now - last).count());
    last = now;
    if (!asked && sdk.RewardedVideo().IsLoaded()) {
      ServicesManager::Instance->ShowRewardAd(1);
      asked = true;
    }
  }
  EXPECT_EQ(Constants::GetCash(), 100);
  EXPECT_EQ(DataManager::instance->mData.totalWatchedRewardAds, 1);
}

TEST(RewardedAdsBonus, TheLevelPanelsEarningsShowTheBonusWhenTheyAreAWholeNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"340", "440"}, {"0", "100"}, {"-40", "60"},
      // Not a whole number, or one the bonus would carry past what an int holds: kept as shown.
      {"$340", "$340"}, {" 340", " 340"}, {"340 cash", "340 cash"}, {"", ""}, {"2147483600", "2147483600"},
  };
  for (const auto& [shown, expected] : cases) {
    SCOPED_TRACE(shown);
    engine::Text earnings;
    earnings.text = shown;
    engine::LogCapture log;
    ServicesManager::AddBonusToEarnings(earnings);
    EXPECT_EQ(earnings.text, expected);
    EXPECT_EQ(log.Lines().size(), shown == expected ? 1u : 0u);
  }
}

TEST(RewardedAdsScene, AnAdsServiceThatNamesNoAdUnitIsRefusedWithTheScene) {
  TestEngine engine;
  const auto scene = engine::Json::parse(
      R"({"objects": [{"name": "AdmobAdsService", "components": [{"type": "AdmobAdsService"}]}]})");
  try {
    engine::BuildScene(scene, "scenes/Menu.json");
    ADD_FAILURE() << "accepted";
  } catch (const engine::SceneLoadError& error) {
    EXPECT_NE(std::string(error.what()).find("field \"rewardedVideoAdUnitId\": names no ad unit"), std::string::npos)
        << error.what();
  }
}
