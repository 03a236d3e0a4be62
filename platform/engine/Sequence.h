#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

// What a timed sequence is waiting for.
struct Wait {
  enum class Kind { None, GameTime, RealTime, Frame, Condition };
  Kind kind = Kind::None;
  double until = 0.0;            // game or real time at which the wait ends
  long long suspendedFrame = 0;  // nothing resumes in the frame it suspended in
  std::function<bool()> condition;
};

// A timed sequence: a C++20 coroutine that a component starts and the world steps.
//   Sequence Blink() { co_await Seconds{1.5f}; ...; co_await NextFrame{}; }
class Sequence {
 public:
  struct promise_type {
    Wait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle(handle) {}
  Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Done() const { return !handle || handle.done(); }
  // Runs the coroutine up to its next wait.
  void Resume();
  const Wait& CurrentWait() const { return handle.promise().wait; }

 private:
  Handle handle;
};

using SequenceId = unsigned long long;

// Awaitables. Game-time waits stand still while the time scale is 0; real-time waits run on.
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

struct RealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes at the first frame whose sequence step finds the condition true.
struct Until {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
