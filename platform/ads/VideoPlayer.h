#pragma once
#include <functional>
#include <memory>

#include "platform/ads/VideoCreative.h"

namespace ads {

// The rewarded video on screen, on the thread that draws it: the video plays; the viewer may
// ask to close it early, and then confirms (no reward) or resumes; once it has played to the
// end the reward is earned, and the close button ends it. The video's clock is the frame's
// real time, so a paused game (time scale 0) does not stop it.
class VideoPlayer {
 public:
  enum class Phase { Idle, Playing, ConfirmingClose, Ended };

  // Starts `video` when nothing is on screen (false otherwise). `onCompleted` is called when it
  // has played to the end, `onClosed` when it goes off screen, after a completion or without.
  bool Play(std::shared_ptr<const VideoCreative> video, std::function<void()> onCompleted,
            std::function<void()> onClosed);
  // Moves the video on by `seconds`; it stands still while the close question is asked.
  void Advance(double seconds);

  // The close button: asks whether to give up the reward while the video plays, ends it once
  // it has played to the end.
  void PressClose();
  // The close question's answers.
  void ConfirmClose();
  void ResumeVideo();

  Phase phase() const { return shown; }
  const VideoCreative* video() const { return playing.get(); }
  // Seconds into the video, at most its length.
  double elapsed() const { return position; }
  // Whole seconds until the reward is earned, rounded up; 0 once it is.
  int SecondsToReward() const;

 private:
  void Close();

  Phase shown = Phase::Idle;
  std::shared_ptr<const VideoCreative> playing;
  double position = 0.0;
  std::function<void()> completed;
  std::function<void()> closed;
};

}  // namespace ads
