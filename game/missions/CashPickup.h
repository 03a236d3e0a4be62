#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

// A cash bundle lying in a level: collected through the player's trigger volume (tag "Cash"),
// it plays its sound where it lay, vanishes and adds its worth to the level's cash on the HUD.
class CashPickup : public engine::Component {
 public:
  int cashToAdd = 0;
  std::shared_ptr<const engine::AudioClip> moneyPickupSound;

  void OnCashCollectCall();
};
