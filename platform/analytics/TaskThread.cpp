/*
 * Callers push tasks onto a queue under a mutex and signal one worker thread, which takes them
 * from the front and runs them outside the lock, so a task can itself post more.
 */
#include "platform/analytics/TaskThread.h"

#include <exception>
#include <future>
#include <string>

#include "platform/engine/Log.h"

namespace analytics {

TaskThread::TaskThread() : thread([this] { Run(); }) {}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
}

void TaskThread::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  wake.notify_one();
}

void TaskThread::Flush() {
  // Waiting on the worker itself would deadlock: the marker task posted below could not run until
  // the current task returned.
  if (std::this_thread::get_id() == thread.get_id()) return;
  std::promise<void> reached;
  std::future<void> done = reached.get_future();
  Post([&reached] { reached.set_value(); });
  done.wait();
}

void TaskThread::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !tasks.empty(); });
      // Stopping takes effect only once the queue is empty, so the destructor's join waits for the
      // queued tasks.
      if (tasks.empty()) return;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    // A failing task (a caller's completion callback among them) must not end the thread, or
    // every later task would be lost.
    try {
      task();
    } catch (const std::exception& failure) {
      engine::Log(std::string("analytics: a task failed: ") + failure.what());
    }
  }
}

}  // namespace analytics
