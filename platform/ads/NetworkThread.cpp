#include "platform/ads/NetworkThread.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace ads {

NetworkThread::NetworkThread(Clock clock)
    : clock(clock), start(std::chrono::steady_clock::now()), thread([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
}

void NetworkThread::PostAfter(double seconds, std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    // The counter keeps keys unique, so tasks due at the same moment are all kept; a negative
    // delay counts as zero.
    tasks.emplace(Key{NowLocked() + std::max(0.0, seconds), posted++}, std::move(task));
  }
  wake.notify_one();
}

void NetworkThread::AdvanceTo(double seconds) {
  std::unique_lock lock(mutex);
  simulatedNow = std::max(simulatedNow, seconds);
  // Nothing due by then (most frames of a game): no need to wake the thread and wait on it.
  if (SettledLocked()) return;
  wake.notify_one();
  settled.wait(lock, [this] { return SettledLocked(); });
}

double NetworkThread::Now() const {
  std::lock_guard lock(mutex);
  return NowLocked();
}

double NetworkThread::NowLocked() const {
  // After AdvanceTo(10), a task due at 3 that posts another 2 seconds on makes it due at 5, not
  // 12, so it still runs within the same advance.
  if (clock == Clock::Simulated) return running ? runningDue : simulatedNow;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool NetworkThread::SettledLocked() const {
  // A running task counts as unsettled, since it may yet post one that is already due.
  return !running && (tasks.empty() || tasks.begin()->first.first > NowLocked());
}

void NetworkThread::Run() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    if (tasks.empty() || tasks.begin()->first.first > NowLocked()) {
      settled.notify_all();
      if (tasks.empty() || clock == Clock::Simulated) {
        wake.wait(lock);
      } else {
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(tasks.begin()->first.first));
        wake.wait_until(lock, due);
      }
      continue;
    }
    auto next = tasks.extract(tasks.begin());
    std::function<void()> task = std::move(next.mapped());
    runningDue = next.key().first;
    running = true;
    // Released so that the task, and the destructors of what it holds, can call PostAfter, which
    // takes this mutex.
    lock.unlock();
    // A failing task (an app's event handler among them) must not end the thread, or every
    // later reply would be lost.
    try {
      task();
    } catch (const std::exception& failure) {
      engine::Log(std::string("ads: a task failed: ") + failure.what());
    }
    task = nullptr;  // what it holds goes now, not with the next task
    lock.lock();
    running = false;
  }
}

}  // namespace ads
