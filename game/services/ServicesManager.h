#pragma once
#include <mutex>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// Hands the rewarded-video events, which the ads SDK raises on a thread of its own, over to the
// main thread and grants the reward there: 100 cash, shown on the main menu or on the
// level-complete panel. The first ServicesManager to wake becomes the Instance and survives
// scene changes; a copy woken later with another scene destroys its own object.
//
// The SDK's thread only ever reaches this class through RecordCompletedVideo and
// RecordClosedVideo; everything they write, and the Instance they write it to, is guarded by one
// small lock, so the main thread's polling never races with them.
class ServicesManager : public engine::Component {
 public:
  static ServicesManager* Instance;
  static constexpr int rewardCash = 100;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The user interface's entry point (the main menu's and the level-complete panel's video
  // buttons). The number is not used: every video is asked for with the reward tag 1.
  void ShowRewardAd(int adNumber);
  // The main thread's side of a closed video: the reward if it was watched to the end, then
  // the next video's load.
  void OutMainThread();
  void HandleRewardAdComplete();

  // The SDK's thread: a video was watched to the end (its reward tag, and one more video for
  // the save record's count), and a video left the screen.
  static void RecordCompletedVideo(int rewardNumber);
  static void RecordClosedVideo();

  // Adds the bonus to the level-complete panel's earnings figure. A figure that is not a
  // decimal integer keeps its text, with a log line: the cash has been credited already.
  static void AddBonusToEarnings(engine::Text& totalEarning);

 private:
  static std::mutex handOff;  // guards Instance's changes and the four fields below

  bool outOfMainThread = false;
  // The tag of the last completed video; it travels with the reward but changes nothing.
  int rewardNumber = 0;
  bool rewardCompleted = false;
  // Completed videos not yet added to PlayerData.totalWatchedRewardAds, which only the main
  // thread touches.
  int watchedVideos = 0;
};
