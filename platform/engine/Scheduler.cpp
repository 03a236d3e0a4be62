/*
 * Keeps the coroutines and delayed calls that components start, and steps both lists in RunDue.
 * Start runs a sequence at once up to its first wait; later passes resume it when Due finds that
 * wait over. Stopping and cancelling only mark entries, and Compact takes the marked ones out once
 * nothing is running, so the indexes RunDue holds stay good while game code calls back in.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

SequenceId Scheduler::Start(Component& owner, Sequence sequence) {
  const SequenceId id = nextId++;
  sequences.push_back(SequenceEntry{&owner, id, std::move(sequence)});
  const size_t index = sequences.size() - 1;
  ++running;
  sequences[index].sequence.Resume();
  --running;
  // The vector may have grown while the sequence ran; find the entry again.
  auto it = std::find_if(sequences.begin(), sequences.end(), [id](const auto& e) { return e.id == id; });
  if (it != sequences.end() && it->sequence.Done()) it->ended = true;
  // A sequence that finished without waiting is removed here, so the returned id may already match
  // nothing; Stop then changes nothing.
  if (running == 0) Compact();
  return id;
}

void Scheduler::Stop(SequenceId id) {
  for (auto& entry : sequences) {
    if (entry.id == id) entry.ended = true;
  }
  if (running == 0) Compact();
}

void Scheduler::StopAll(const Component& owner) {
  bool stopped = false;
  for (auto& entry : sequences) {
    if (entry.owner == &owner) entry.ended = stopped = true;
  }
  // Every component of a scene being replaced comes here, most with no sequence to end.
  if (stopped && running == 0) Compact();
}

void Scheduler::Invoke(Component& owner, const std::string& method, float delay, float rate, bool repeating) {
  const MethodInfo* target = owner.Type().FindMethod(method);
  // The call is made later with an empty Value, from which a method taking an argument could not
  // read one.
  if (!target || target->argument != ValueKind::None) {
    Log("Trying to invoke method " + owner.Type().name + "." + method + ": it cannot be called by name");
    return;
  }
  invokes.push_back(InvokeEntry{&owner, method, target, Time::timeAsDouble() + std::max(0.0f, delay), rate,
                                repeating});
}

void Scheduler::CancelInvoke(const Component& owner) {
  for (auto& entry : invokes) {
    if (entry.owner == &owner) entry.cancelled = true;
  }
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& method) {
  for (auto& entry : invokes) {
    if (entry.owner == &owner && entry.method == method) entry.cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& method) const {
  return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& e) {
    return !e.cancelled && e.owner == &owner && e.method == method;
  });
}

bool Scheduler::Due(const Wait& wait) const {
  // A sequence suspended in frame 10 is first considered in frame 11, even if its time is already
  // up.
  if (Time::frameCount() <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame: return true;
    case Wait::Kind::GameTime: return Time::timeAsDouble() >= wait.until;
    case Wait::Kind::RealTime: return Time::realtimeAsDouble() >= wait.until;
    case Wait::Kind::Condition: return wait.condition();
  }
  return true;
}

void Scheduler::RunDue() {
  ++running;
  // Sequences started during this pass wait for the next frame.
  const size_t sequenceCount = sequences.size();
  for (size_t i = 0; i < sequenceCount; ++i) {
    // An entry ended by an earlier sequence of this pass is still in the list and is skipped here.
    if (sequences[i].ended || !Due(sequences[i].sequence.CurrentWait())) continue;
    sequences[i].sequence.Resume();
    if (sequences[i].sequence.Done()) sequences[i].ended = true;
  }
  const size_t invokeCount = invokes.size();
  for (size_t i = 0; i < invokeCount; ++i) {
    if (invokes[i].cancelled || Time::timeAsDouble() < invokes[i].next) continue;
    if (invokes[i].repeating) {
      // Stepping from the due time, not from now, keeps the rhythm: due at 2.0 with rate 0.5 and
      // called at 2.1, it is next due at 2.5. The minimum step moves a zero or negative rate
      // forward too.
      invokes[i].next += std::max(invokes[i].rate, 1e-4f);
    } else {
      // Marked before the call, so IsInvoking no longer counts this entry while the method runs,
      // and the method may invoke itself again.
      invokes[i].cancelled = true;
    }
    // The call may add entries, so copy what it needs first.
    Component* owner = invokes[i].owner;
    const MethodInfo* target = invokes[i].target;
    target->call(*owner, Value{});
  }
  --running;
  Compact();
}

void Scheduler::Forget(const Component& owner) {
  StopAll(owner);
  CancelInvoke(owner);
}

void Scheduler::Compact() {
  // Moving the ended entries out first keeps their coroutine frames alive until the
  // vector is consistent again: destroying a frame may destroy captured objects.
  std::vector<SequenceEntry> ended;
  for (auto& entry : sequences) {
    if (entry.ended) ended.push_back(std::move(entry));
  }
  // A moved-from entry keeps its ended flag, so it is still found here; its coroutine is destroyed
  // with the local vector on return.
  std::erase_if(sequences, [](const SequenceEntry& e) { return e.ended; });
  std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

size_t Scheduler::RunningSequences() const {
  return static_cast<size_t>(std::count_if(sequences.begin(), sequences.end(),
                                           [](const SequenceEntry& e) { return !e.ended; }));
}

}  // namespace engine
