#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace physics {
class BoxCollider;
}

// On a trigger volume before a ledge: whatever enters it switches the ledge's edge-climbing
// trigger on, for good.
class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Handle<physics::BoxCollider> triggerToActivate;

  void OnTriggerEnter(engine::Collider& other) override;
};
