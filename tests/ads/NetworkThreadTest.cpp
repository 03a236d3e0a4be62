/*
 * Checks a thread that runs posted tasks after a delay, on a simulated clock moved by AdvanceTo
 * and on the real one. In the simulated tests tasks write to a shared Journal, which the test
 * reads once AdvanceTo has returned. On real time there is no such call to wait on, so one test
 * uses a future and the other ends the thread's scope.
 */
#include "platform/ads/NetworkThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace {

using ads::NetworkThread;

// What the tasks did, from the SDK's thread.
class Journal {
 public:
  // Text and thread id are added under one lock, so the same index in both vectors belongs to the
  // same call.
  void Add(std::string entry) {
    std::lock_guard lock(mutex);
    entries.push_back(std::move(entry));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Entries() {
    std::lock_guard lock(mutex);
    return entries;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex);
    return threads;
  }

 private:
  std::mutex mutex;
  std::vector<std::string> entries;
  std::vector<std::thread::id> threads;
};

}  // namespace

TEST(NetworkThread, OnTheSimulatedClockTasksRunWhenDueEarliestFirstThenInPostingOrder) {
  // Declared before the thread and so destroyed after it, since the tasks hold references to it.
  Journal journal;
  NetworkThread thread(NetworkThread::Clock::Simulated);
  thread.PostAfter(2.0, [&] { journal.Add("late"); });
  thread.PostAfter(1.0, [&] { journal.Add("first at 1"); });
  thread.PostAfter(1.0, [&] { journal.Add("second at 1"); });
  thread.PostAfter(0.0, [&] {
    journal.Add("now");
    // Posted by a task and due by the time asked for: run before AdvanceTo returns.
    thread.PostAfter(0.5, [&] { journal.Add("posted by a task"); });
  });

  thread.AdvanceTo(0.0);
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"now"});
  // The task posted at time 0 with a delay of 0.5 is due by 0.99, while those due at 1.0 are not.
  thread.AdvanceTo(0.99);
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"now", "posted by a task"}));
  thread.AdvanceTo(1.0);
  thread.AdvanceTo(0.5);  // the clock never goes back
  EXPECT_EQ(thread.Now(), 1.0);
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"now", "posted by a task", "first at 1", "second at 1"}));
  thread.AdvanceTo(5.0);
  EXPECT_EQ(journal.Entries().back(), "late");
  for (const std::thread::id id : journal.Threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(NetworkThread, AFailingTaskIsLoggedAndTheNextOnesStillRun) {
  Journal journal;
  // Set up before the thread starts, so that it is in place when the task throws.
  engine::LogCapture log;
  NetworkThread thread(NetworkThread::Clock::Simulated);
  thread.PostAfter(0.0, [] { throw std::runtime_error("handler broke"); });
  thread.PostAfter(0.0, [&] { journal.Add("after"); });
  thread.AdvanceTo(0.0);
  EXPECT_EQ(journal.Entries(), std::vector<std::string>{"after"});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ads: a task failed: handler broke"});
}

TEST(NetworkThread, TasksNotYetDueAreDroppedWhenTheThreadEnds) {
  std::atomic<bool> ran = false;
  {
    NetworkThread thread(NetworkThread::Clock::Real);
    // The delay far exceeds the life of this scope, so the task cannot fall due before the thread
    // ends.
    thread.PostAfter(30.0, [&ran] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

TEST(NetworkThread, OnRealTimeATaskRunsOnItsOwnAfterItsDelay) {
  NetworkThread thread(NetworkThread::Clock::Real);
  // Taken before posting, so the measured span covers the whole delay and the lower bound of 50 ms
  // holds.
  const auto posted = std::chrono::steady_clock::now();
  std::promise<std::chrono::steady_clock::time_point> ran;
  std::future<std::chrono::steady_clock::time_point> when = ran.get_future();
  thread.PostAfter(0.05, [&ran] { ran.set_value(std::chrono::steady_clock::now()); });
  // Ten seconds is only a ceiling for a slow machine. The assertion stops the test before get(),
  // which would otherwise block without limit.
  ASSERT_EQ(when.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_GE(when.get() - posted, std::chrono::milliseconds(50));
}
