#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace analytics {

// One thread of the SDK's own that runs posted tasks in the order they were posted, so the
// callers' thread never waits for the database and the records keep the call order.
class TaskThread {
 public:
  TaskThread();
  // Runs every task still queued, then ends the thread.
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  void Post(std::function<void()> task);
  // Returns once every task posted before the call has run. Called from a task it returns
  // at once: the tasks before it have run already.
  void Flush();

 private:
  void Run();

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  bool stopping = false;
  std::thread thread;  // last: starts once the queue exists
};

}  // namespace analytics
