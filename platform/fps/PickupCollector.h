#pragma once
#include "platform/engine/Component.h"

namespace fps {

// On the player, for the framework on its own (the game's trigger volume does the same in the
// campaign scenes): a touched object tagged "Usable" is re-tagged "Untagged", so it acts once,
// and sent "PickUpItem", up through its parents.
class PickupCollector : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace fps
