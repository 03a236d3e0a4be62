/*
 * Runs timed coroutines in steps: each co_await that suspends records in the promise what the
 * coroutine waits for, CurrentWait shows that to the stepping code, and Resume runs the body on to
 * its next wait. A Sequence owns its coroutine frame, so destroying or overwriting it ends the
 * coroutine wherever it stands.
 */
#include "platform/engine/Sequence.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

// Runs while the coroutine's exception is still being handled, so rethrowing it here recovers its
// type. Returning normally leads to final_suspend, after which Done() is true.
void Sequence::promise_type::unhandled_exception() {
  // A failing sequence ends; the frame goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& error) {
    Log(std::string("timed sequence ended by an error: ") + error.what());
  } catch (...) {
    Log("timed sequence ended by an unknown error");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle) handle.destroy();
}

void Sequence::Resume() {
  if (Done()) return;
  // Cleared before resuming, because the body may record its next wait before resume() returns.
  handle.promise().wait = {};
  handle.resume();
}

namespace {
void Suspend(Sequence::Handle handle, Wait::Kind kind, double until) {
  Wait& wait = handle.promise().wait;
  wait.kind = kind;
  wait.until = until;
  wait.suspendedFrame = Time::frameCount();
}
}  // namespace

void Seconds::await_suspend(Sequence::Handle handle) const {
  Suspend(handle, Wait::Kind::GameTime, Time::timeAsDouble() + seconds);
}

void RealSeconds::await_suspend(Sequence::Handle handle) const {
  Suspend(handle, Wait::Kind::RealTime, Time::realtimeAsDouble() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle handle) const {
  Suspend(handle, Wait::Kind::Frame, 0.0);
}

void Until::await_suspend(Sequence::Handle handle) const {
  Suspend(handle, Wait::Kind::Condition, 0.0);
  handle.promise().wait.condition = condition;
}

}  // namespace engine
