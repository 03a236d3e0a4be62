#pragma once
#include <string>
#include <vector>

#include "platform/engine/Sequence.h"

namespace engine {

class Component;
struct MethodInfo;

// Runs the timed sequences and repeated calls of every component, at the fourth point
// of the frame (after Update). Entries end with their component.
class Scheduler {
 public:
  SequenceId Start(Component& owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAll(const Component& owner);

  void Invoke(Component& owner, const std::string& method, float delay, float rate, bool repeating);
  void CancelInvoke(const Component& owner);
  void CancelInvoke(const Component& owner, const std::string& method);
  bool IsInvoking(const Component& owner, const std::string& method) const;

  // Resumes the sequences whose wait is over and makes the repeated calls that are due.
  void RunDue();
  // Drops everything a component started; called when it is destroyed.
  void Forget(const Component& owner);
  size_t RunningSequences() const;

 private:
  struct SequenceEntry {
    Component* owner;
    SequenceId id;
    Sequence sequence;
    bool ended = false;
  };
  struct InvokeEntry {
    Component* owner;
    std::string method;
    const MethodInfo* target;
    double next;
    float rate;
    bool repeating;
    bool cancelled = false;
  };

  bool Due(const Wait& wait) const;
  void Compact();

  std::vector<SequenceEntry> sequences;
  std::vector<InvokeEntry> invokes;
  SequenceId nextId = 1;
  int running = 0;  // > 0 while a sequence or call is executing: ended entries stay until it returns
};

}  // namespace engine
