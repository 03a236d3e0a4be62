/*
 * Tests the rewarded-video SDK from initialisation through loading and showing to closing. Most
 * tests run on a simulated clock that moves only when told to, so they can check the state one
 * frame before something falls due and again on that frame. Events records what the SDK raises and
 * checks that it came from another thread than the test's. The last two tests use real time and
 * real waiting, and the one before them lets a headless engine drive the clock.
 */
#include "platform/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/Paths.h"
#include "tests/support/TestEngine.h"

namespace {

using ads::AdsOutcome;
using ads::MobileAds;
using ads::NetworkThread;
using ads::RewardedVideoAd;
using Phase = ads::VideoPlayer::Phase;

constexpr char unit[] = "test-unit";

// Initialises in 1 s, answers a load in 2 s, serves one 4-second video.
ads::NetworkConfig Network(double fillRate = 1.0) {
  auto video = std::make_shared<ads::VideoCreative>();
  video->lengthSeconds = 4.0;
  ads::NetworkConfig config;
  config.initializationDelaySeconds = 1.0;
  config.loadDelaySeconds = 2.0;
  config.fillRate = fillRate;
  config.adUnits[unit] = video;
  return config;
}

// The events the rewarded video raised, in order, and whether each came on the SDK's thread.
// It stops listening before it goes, since the SDK's thread may still be raising one (the
// SDK is made first, so it outlives the recorder).
class Events {
 public:
  // Subscribing in the body, after the fields are set up, matters: a handler may run on the SDK's
  // thread at once and needs the mutex and the list.
  explicit Events(RewardedVideoAd& video) : video(video) {
    completed = video.OnAdCompleted.Subscribe([this](const RewardedVideoAd&, const ads::AdEventArgs&) { Add("completed"); });
    closed = video.OnAdClosed.Subscribe([this](const RewardedVideoAd&, const ads::AdEventArgs&) { Add("closed"); });
    failed = video.OnAdFailedToLoad.Subscribe(
        [this](const RewardedVideoAd&, const ads::AdFailedToLoadEventArgs& args) { Add("failed: " + args.message); });
  }
  ~Events() {
    // Unsubscribe waits for a handler under way, so none can still be using this object once the
    // three calls are done.
    video.OnAdCompleted.Unsubscribe(completed);
    video.OnAdClosed.Unsubscribe(closed);
    video.OnAdFailedToLoad.Unsubscribe(failed);
  }
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;
  // Hands over the events since the last Take and leaves the list empty, so each check sees only
  // what is new.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(onSdkThread) << "an event came on the caller's thread";
    return std::exchange(seen, {});
  }

 private:
  void Add(std::string event) {
    std::lock_guard lock(mutex);
    // Stays false once a single event has come on the constructing thread, so every later Take
    // reports it.
    onSdkThread = onSdkThread && std::this_thread::get_id() != caller;
    seen.push_back(std::move(event));
  }

  RewardedVideoAd& video;
  unsigned completed = 0, closed = 0, failed = 0;
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> seen;
  bool onSdkThread = true;
};

// An SDK on the simulated clock, driven the way a headless frame drives it.
class AdsSdkTest : public ::testing::Test {
 protected:
  explicit AdsSdkTest(ads::NetworkConfig config = Network()) : sdk(std::move(config), NetworkThread::Clock::Simulated) {}

  // `seconds` of frames of 1/8 s (exact in binary, so times add up exactly): the video moves
  // on, then the clock delivers what is due.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 1.375 s is 11 frames, 2.5 s is 20.
    for (int i = 0; i < static_cast<int>(seconds * 8 + 0.5); ++i) {
      // The video moves before the clock, so an event caused by this frame's video step is
      // delivered in the same frame.
      sdk.AdvanceVideo(0.125);
      now += 0.125;
      // AdvanceClock takes the time reached, not a step, hence the running total.
      sdk.AdvanceClock(now);
    }
  }
  void Initialise() {
    sdk.Initialize(nullptr);
    Run(1.0);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(sdk.IsInitialized());
  }
  void Load() {
    video().LoadAd(ads::AdRequest{}, unit);
    Run(2.0);
    ASSERT_TRUE(video().IsLoaded());
  }
  RewardedVideoAd& video() { return sdk.RewardedVideo(); }
  ads::VideoPlayer& player() { return sdk.Player(); }

  // Declared before `events`, so it is destroyed after the recorder has unsubscribed.
  MobileAds sdk;
  Events events{sdk.RewardedVideo()};
  double now = 0.0;
};

}  // namespace

TEST_F(AdsSdkTest, InitialisationCompletesOnTheSdkThreadAfterItsDelay) {
  std::promise<std::thread::id> completed;
  std::future<std::thread::id> thread = completed.get_future();
  sdk.Initialize([&completed] { completed.set_value(std::this_thread::get_id()); });
  // Seven frames end at 0.875 s, one frame short of the 1 s delay; the eighth reaches it.
  Run(0.875);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_EQ(thread.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  Run(0.125);
  EXPECT_TRUE(sdk.IsInitialized());
  // A wait of zero seconds only looks. Finding the result ready shows that AdvanceClock returned
  // after the callback had run.
  ASSERT_EQ(thread.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_NE(thread.get(), std::this_thread::get_id());
}

TEST_F(AdsSdkTest, AVideoLoadsAfterTheLoadDelayAndAnotherLoadMeanwhileIsIgnored) {
  Initialise();
  video().LoadAd(ads::AdRequest{}, unit);
  video().LoadAd(ads::AdRequest{}, unit);
  // The load goes out at 1 s and is due at 3 s; this stops at 2.875 s.
  Run(1.875);
  EXPECT_FALSE(video().IsLoaded());
  Run(0.125);
  EXPECT_TRUE(video().IsLoaded());
  video().LoadAd(ads::AdRequest{}, unit);  // one is loaded already
  // Longer than the 2 s load delay, so an answer to the extra load would have arrived. The empty
  // list shows that an ignored load does not raise a failure either.
  Run(3.0);
  EXPECT_EQ(events.Take(), std::vector<std::string>{});
}

TEST_F(AdsSdkTest, LoadsThatBringNoVideoFailWithTheNetworksReason) {
  struct Case {
    const char* what;
    bool initialise;
    const char* adUnit;
    std::optional<AdsOutcome> outcome;
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"before initialisation", false, unit, std::nullopt, "failed: The Mobile Ads SDK is not initialised"},
      {"an unknown ad unit", true, "nobody-serves-this", std::nullopt,
       "failed: Ad unit \"nobody-serves-this\" is not on the network"},
      {"every load failing", true, unit, AdsOutcome::Fail, "failed: No fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own SDK, because the outcome and the initialisation differ, and its clock
    // starts again from 0.
    MobileAds fresh(Network(), NetworkThread::Clock::Simulated);
    Events seen(fresh.RewardedVideo());
    fresh.SimulateOutcome(c.outcome);
    if (c.initialise) fresh.Initialize(nullptr);
    fresh.AdvanceClock(1.0);
    fresh.RewardedVideo().LoadAd(ads::AdRequest{}, c.adUnit);
    // The load went out at 1 s, so its 2 s delay is over exactly here.
    fresh.AdvanceClock(3.0);
    EXPECT_FALSE(fresh.RewardedVideo().IsLoaded());
    EXPECT_EQ(seen.Take(), std::vector<std::string>{c.failure});
    // The failed load is over: the next one goes out.
    fresh.SimulateOutcome(std::nullopt);
    // The first case is initialised only now: from 3 s it is ready at 4 s, and the load sent then
    // arrives at 6 s.
    fresh.Initialize(nullptr);
    fresh.AdvanceClock(4.0);
    fresh.RewardedVideo().LoadAd(ads::AdRequest{}, unit);
    fresh.AdvanceClock(6.0);
    EXPECT_TRUE(fresh.RewardedVideo().IsLoaded());
  }
}

TEST_F(AdsSdkTest, WithAPlayerWatchingLoadsFillAtTheFillRate) {
  // At the two ends of the range the expected count is exact, 0 or 20 of 20. Rates between them
  // are not tried.
  for (const double fillRate : {0.0, 1.0}) {
    SCOPED_TRACE(fillRate);
    MobileAds fresh(Network(fillRate), NetworkThread::Clock::Simulated, 7);
    Events seen(fresh.RewardedVideo());
    fresh.Initialize(nullptr);
    fresh.AdvanceClock(1.0);
    int filled = 0;
    for (int load = 0; load < 20; ++load) {
      fresh.RewardedVideo().LoadAd(ads::AdRequest{}, unit);
      // Each load has 3 s for its 2 s delay: the first runs from 1 to 4 s, the second from 4 to 7
      // s, the last ends at 61 s.
      fresh.AdvanceClock(1.0 + 3.0 * (load + 1));
      if (fresh.RewardedVideo().IsLoaded()) {
        ++filled;
        // The video has to be shown and closed, since a load is ignored while one is still
        // waiting. Closing early takes two steps, the press and the answer to the question.
        fresh.RewardedVideo().Show();
        fresh.Player().PressClose();
        fresh.Player().ConfirmClose();
      }
    }
    EXPECT_EQ(filled, fillRate == 1.0 ? 20 : 0);
  }
}

TEST_F(AdsSdkTest, AVideoWatchedToTheEndIsCompletedThenClosedWhenThePlayerClosesIt) {
  // With no simulated outcome nobody acts for the player, so the test presses the buttons itself.
  sdk.SimulateOutcome(std::nullopt);
  Initialise();
  Load();
  video().Show();
  EXPECT_FALSE(video().IsLoaded());
  ASSERT_EQ(player().phase(), Phase::Playing);
  EXPECT_EQ(player().SecondsToReward(), 4);
  Run(2.5);
  // At 2.5 s of 4 there are 1.5 s left, and the countdown rounds up to 2.
  EXPECT_EQ(player().SecondsToReward(), 2);
  // Stops at 3.875 s, one frame before the end, when nothing may have been raised yet.
  Run(1.375);
  EXPECT_EQ(events.Take(), std::vector<std::string>{});
  Run(0.125);
  EXPECT_EQ(player().phase(), Phase::Ended);
  EXPECT_EQ(player().SecondsToReward(), 0);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"completed"});
  Run(3.0);  // the end card stays until the player closes it
  EXPECT_EQ(events.Take(), std::vector<std::string>{});
  // After the end the close button asks no question: the player goes to Idle and the event follows
  // on the next clock step.
  player().PressClose();
  Run(0.125);
  EXPECT_EQ(player().phase(), Phase::Idle);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"closed"});
  Load();  // the next video loads
}

TEST_F(AdsSdkTest, AnEarlyCloseIsAskedAboutWhileTheVideoWaitsAndThenGrantsNothing) {
  sdk.SimulateOutcome(std::nullopt);
  Initialise();
  Load();
  video().Show();
  Run(1.0);
  player().PressClose();
  EXPECT_EQ(player().phase(), Phase::ConfirmingClose);
  Run(5.0);  // the video stands still while the question is asked
  EXPECT_DOUBLE_EQ(player().elapsed(), 1.0);
  player().ResumeVideo();
  // Resumed from 1 s, the video is at 2 s of 4 when it is closed for good, so only "closed" is
  // raised and not "completed".
  Run(1.0);
  player().PressClose();
  player().ConfirmClose();
  Run(0.125);
  EXPECT_EQ(player().phase(), Phase::Idle);
  EXPECT_EQ(events.Take(), std::vector<std::string>{"closed"});
}

TEST_F(AdsSdkTest, WithNobodyWatchingTheOutcomeEndsEveryVideo) {
  const std::vector<std::pair<AdsOutcome, std::vector<std::string>>> cases = {
      {AdsOutcome::Watch, {"completed", "closed"}},
      {AdsOutcome::Close, {"closed"}},
  };
  Initialise();
  for (const auto& [outcome, expected] : cases) {
    SCOPED_TRACE(std::string(ads::NameOf(outcome)));
    sdk.SimulateOutcome(outcome);
    Load();
    video().Show();
    // One frame before the 2 s midpoint, where neither outcome has ended the video.
    Run(1.875);
    EXPECT_EQ(player().phase(), Phase::Playing);
    // An early close comes halfway; a watched video is closed as soon as it has ended.
    Run(outcome == AdsOutcome::Close ? 0.125 : 2.125);
    EXPECT_EQ(player().phase(), Phase::Idle);
    EXPECT_EQ(events.Take(), expected);
  }
}

TEST(AdsSdkEngine, InAHeadlessRunWhatFallsDueIsDeliveredAtTheStartOfTheNextFrame) {
  testing_support::TestEngine engine(FixturesDir());  // the network initialises in 0.5 s
  MobileAds& sdk = MobileAds::Current();
  EXPECT_EQ(sdk.SimulatedOutcome(), AdsOutcome::Watch);
  // Starts at -1, a value no frame count has, to tell "not called yet" apart. It is atomic because
  // the SDK's thread writes it.
  std::atomic<long long> frame = -1;
  sdk.Initialize([&frame] { frame = engine::Time::frameCount(); });
  // Stops one frame short of the delay. The single frame after it must deliver the callback, and
  // the equal counts show that it came within that frame.
  engine.RunFor(0.5f - testing_support::TestEngine::frame);
  EXPECT_EQ(frame, -1);
  engine.Frames(1);
  EXPECT_EQ(frame, engine::Time::frameCount());
}

TEST(AdsSdkThreads, UnsubscribeWaitsForAHandlerUnderWay) {
  MobileAds sdk(Network(), NetworkThread::Clock::Real);
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false, release = false;
  std::atomic<bool> handlerDone = false;
  RewardedVideoAd& video = sdk.RewardedVideo();
  const auto subscription =
      video.OnAdFailedToLoad.Subscribe([&](const RewardedVideoAd&, const ads::AdFailedToLoadEventArgs&) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the releaser can take it while this handler is still
        // under way.
        changed.wait(lock, [&] { return release; });
        handlerDone = true;
      });
  video.LoadAd(ads::AdRequest{}, unit);  // not initialised: fails at once
  {
    std::unique_lock lock(mutex);
    // Unsubscribing before the handler has started would test nothing, so its entry is awaited,
    // for 10 s at most.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
  }
  std::thread releaser([&] {
    // The pause gives Unsubscribe below time to begin while the handler is still held. Had it
    // returned without waiting, handlerDone would most likely still be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(mutex);
    release = true;
    changed.notify_all();
  });
  video.OnAdFailedToLoad.Unsubscribe(subscription);
  EXPECT_TRUE(handlerDone);
  releaser.join();
}

TEST(AdsSdkThreads, OnRealTimeAWholeVideoReachesAnAppThatPollsFromItsOwnThread) {
  ads::NetworkConfig config = Network();
  config.initializationDelaySeconds = 0.01;
  config.loadDelaySeconds = 0.01;
  MobileAds sdk(std::move(config), NetworkThread::Clock::Real);
  sdk.SimulateOutcome(AdsOutcome::Watch);
  // The app's side, as a game service keeps it: flags the SDK's thread sets and the app takes.
  std::atomic<bool> initialised = false, completed = false, closed = false;
  RewardedVideoAd& video = sdk.RewardedVideo();
  video.OnAdCompleted.Subscribe([&](const RewardedVideoAd&, const ads::AdEventArgs&) { completed = true; });
  video.OnAdClosed.Subscribe([&](const RewardedVideoAd&, const ads::AdEventArgs&) {
    // Checks the order from inside the handler: the completion must have arrived before the close.
    EXPECT_TRUE(completed);
    closed = true;
  });
  sdk.Initialize([&] { initialised = true; });
  // Polls every millisecond for up to 10 s, then asks once more, so `done` may run again after it
  // has been true.
  const auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  ASSERT_TRUE(until([&] { return initialised.load(); }));
  video.LoadAd(ads::AdRequest{}, unit);
  ASSERT_TRUE(until([&] { return video.IsLoaded(); }));
  video.Show();
  // The app's frames: the video moves on on this thread while the events arrive on the other.
  ASSERT_TRUE(until([&] {
    // Each poll moves the video on half a second, so a 4 s video needs eight of them and not 4 s
    // of waiting.
    sdk.AdvanceVideo(0.5);
    return closed.load();
  }));
  EXPECT_EQ(sdk.Player().phase(), Phase::Idle);
}
