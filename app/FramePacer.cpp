#include "app/FramePacer.h"

#include <thread>

namespace {
const auto framePeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / FramePacer::framesPerSecond));
}  // namespace

FramePacer::FramePacer() : last(Clock::now()) {}

float FramePacer::NextFrame() {
  // Shorter than three quarters of a period: the swap did not wait for the display.
  if (Clock::now() - last < framePeriod * 3 / 4) std::this_thread::sleep_until(last + framePeriod);
  const Clock::time_point now = Clock::now();
  const float elapsed = std::chrono::duration<float>(now - last).count();
  last = now;
  return elapsed;
}
