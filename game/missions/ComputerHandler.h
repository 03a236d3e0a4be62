#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/PointLight.h"

// On a computer's hold zone (tag "Computer"): once the player has held position there, the
// computer shows as disabled (its status lamp red) and its hold zone goes. Counting the disabled
// computers and the message belong to the player's trigger volume.
class ComputerHandler : public engine::Component {
 public:
  engine::Handle<engine::PointLight> pointLight;
  engine::Handle<engine::GameObject> computerTrigger;

  void OnComputerOffCall();
};
