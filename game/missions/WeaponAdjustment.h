#pragma once
#include "platform/engine/Component.h"

// On the sniper rifle's object: tells the level manager whether the rifle is out, and carries
// whether its scope is up (the level manager's sniper control writes that). Put away with the
// scope up, it has the level manager leave the scope first.
class WeaponAdjustment : public engine::Component {
 public:
  static WeaponAdjustment* instance;

  bool sniperIsActive = false;
  bool sniperAimIsActive = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
