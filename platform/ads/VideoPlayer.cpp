/*
 * Keeps one video, its position and two callbacks as a small state machine without locks. Advance
 * moves the position in the Playing phase alone, and Ended is reached only from there, so
 * completion is called at most once per video. Both ways off the screen end in Close, which resets
 * everything before it calls back.
 */
#include "platform/ads/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ads {

bool VideoPlayer::Play(std::shared_ptr<const VideoCreative> video, std::function<void()> onCompleted,
                       std::function<void()> onClosed) {
  if (shown != Phase::Idle || !video) return false;
  playing = std::move(video);
  completed = std::move(onCompleted);
  closed = std::move(onClosed);
  position = 0.0;
  shown = Phase::Playing;
  return true;
}

void VideoPlayer::Advance(double seconds) {
  if (shown != Phase::Playing) return;
  // A long frame stops at the end: 9.5 plus 2 in a 10 second video gives 10.
  position = std::min(position + std::max(0.0, seconds), playing->lengthSeconds);
  if (position < playing->lengthSeconds) return;
  shown = Phase::Ended;
  if (completed) completed();
}

void VideoPlayer::PressClose() {
  if (shown == Phase::Playing) {
    shown = Phase::ConfirmingClose;
  } else if (shown == Phase::Ended) {
    Close();
  }
}

void VideoPlayer::ConfirmClose() {
  if (shown == Phase::ConfirmingClose) Close();
}

void VideoPlayer::ResumeVideo() {
  if (shown == Phase::ConfirmingClose) shown = Phase::Playing;
}

int VideoPlayer::SecondsToReward() const {
  if (!playing || shown == Phase::Ended) return 0;
  // The tiny allowance absorbs rounding error: 3.0000000001 seconds left still shows 3, while 2.1
  // also shows 3.
  return static_cast<int>(std::ceil(playing->lengthSeconds - position - 1e-9));
}

void VideoPlayer::Close() {
  shown = Phase::Idle;
  playing.reset();
  position = 0.0;
  completed = nullptr;
  // Taken out first: the handler may start the next video.
  const std::function<void()> onClosed = std::exchange(closed, nullptr);
  if (onClosed) onClosed();
}

}  // namespace ads
