#pragma once
#include "platform/engine/Component.h"

// The wiring that makes a path-walking soldier fight back: every `interval` seconds of game time
// it looks for the player within `range` metres, and a clear line of sight from its eyes to the
// player's chest calls the soldier's EnemyAi.Attack (which does nothing until the player has
// fired). Walls, props and vehicles block the view; soldiers and ragdolls do not. The first look
// comes at a random point of the first interval, so a squad does not fire as one.
class EnemySight : public engine::Component {
 public:
  float range = 35.0f;
  float interval = 2.5f;
  float eyeHeight = 1.6f;

  void Start() override;
  void Update() override;

  // Whether the soldier sees the player now.
  bool SeesPlayer() const;

 private:
  double nextLook = 0.0;
};
