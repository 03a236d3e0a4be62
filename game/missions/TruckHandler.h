#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// On a cargo truck's hit collider (tag "Car", the non-player-character layer): the first shot
// that hits it wrecks it in a blast of fire and counts it towards the level's cargo objective.
class TruckHandler : public engine::Component {
 public:
  engine::Handle<engine::GameObject> originalTruck;
  engine::Handle<engine::GameObject> destroyedTruck;
  // Size of the fireball the truck goes up in (1 a barrel).
  float explosionScale = 1.6f;

  void DestroyTruck();
};
