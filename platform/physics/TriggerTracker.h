#pragma once
#include <vector>

#include "platform/engine/Handle.h"

namespace engine {
class Collider;
}

namespace physics {

// Which trigger pairs touch, step by step, and the reports that follow: Enter the
// first step a pair touches, Stay on every later step it still does, Exit the first step it
// no longer does, or at once when one of its colliders leaves the simulation.
//
// A step's reports are collected first and then delivered: exits, then enters, then stays,
// each in a fixed pair order. Each goes to every component of both objects (disabled ones
// too) while that object is active, with the other collider as argument. A report whose pair
// was ended meanwhile by an earlier report (a collider disabled, an object deactivated) is
// dropped, and an Exit only reaches an object that was told Enter.
class TriggerTracker {
 public:
  struct Touch {
    engine::Collider* a;
    engine::Collider* b;
  };

  // The pairs touching after a step, in any order, repeats allowed.
  void EndStep(std::vector<Touch> touching);
  // Ends every pair of a collider that leaves the simulation, reporting Exit now.
  void Forget(const engine::Collider& collider);

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Key {
    int firstId;  // the older collider
    int secondId;
    auto operator<=>(const Key&) const = default;
  };
  struct Pair {
    Key key;
    engine::Handle<engine::Collider> first;
    engine::Handle<engine::Collider> second;
    bool firstEntered = false;  // Enter was sent to the first collider's object
    bool secondEntered = false;
  };

  Pair* Find(const Key& key);
  void Deliver(Kind kind, const Key& key);
  void Exit(const Pair& pair) const;
  static void Send(Kind kind, engine::Collider* receiver, engine::Collider* other);

  std::vector<Pair> active;  // sorted by key
};

}  // namespace physics
