#pragma once
#include <chrono>

// Holds a game in a window to at most 60 frames a second where the display's swap does not
// wait for it (a virtual display, a driver without vertical sync): the menu would otherwise be
// drawn as fast as it can on every core. A frame that already took most of a 60th of a second
// (a swap that waits for the display) is never held back.
class FramePacer {
 public:
  static constexpr double framesPerSecond = 60.0;

  FramePacer();
  // Waits until the next frame may start; returns the real seconds since the previous one.
  float NextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;
};
