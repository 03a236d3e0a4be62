#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ads {

// The SDK's own thread: it runs posted tasks once they are due, earliest first and, among tasks
// due at the same time, in the order they were posted. That is how the network's replies
// (an initialisation, a load) arrive some time after they were asked for, and how the video's
// events reach the app on a thread other than the one that shows the video.
//
// Two clocks: real seconds (a game in a window, where replies arrive whenever they are due), or
// a simulated clock that only AdvanceTo moves (headless runs and tests): there every task due
// by the new time has run when AdvanceTo returns, so a run on the simulated clock repeats
// exactly.
class NetworkThread {
 public:
  enum class Clock { Real, Simulated };

  explicit NetworkThread(Clock clock);
  // Tasks not yet due are dropped, as replies that never arrive; a running one finishes first.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // From any thread, the SDK's own included. A task that throws is logged; the thread goes on.
  void PostAfter(double seconds, std::function<void()> task);
  // Simulated clock only, never from a task: moves the clock on to `seconds` (it never goes
  // back) and returns once every task due by then has run, those they post included.
  void AdvanceTo(double seconds);
  // Seconds on this thread's clock.
  double Now() const;

 private:
  using Key = std::pair<double, unsigned long long>;  // due time, then posting order

  void Run();
  double NowLocked() const;
  bool SettledLocked() const;

  const Clock clock;
  const std::chrono::steady_clock::time_point start;
  mutable std::mutex mutex;         // guards everything below but the thread
  std::condition_variable wake;     // the worker: a new task, a clock move or the end
  std::condition_variable settled;  // AdvanceTo: nothing due is left to run
  std::map<Key, std::function<void()>> tasks;
  unsigned long long posted = 0;
  double simulatedNow = 0.0;
  // While a task runs on the simulated clock, the time it was due: what it posts counts from then.
  double runningDue = 0.0;
  bool running = false;
  bool stopping = false;
  std::thread thread;  // last: starts once the queue exists
};

}  // namespace ads
