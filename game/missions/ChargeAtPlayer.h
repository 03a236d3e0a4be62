#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// A suicide bomber's run: idle until the player comes within `sightRange` metres in clear
// view, then running at him over the navigation mesh (the NavAgent on the same object, its
// destination renewed every `retarget` seconds of game time) until the bomber is stopped: his
// fuse reaching the player's trigger volume, or his death. The animator plays `runState` from
// the moment he sets off, its "Speed" following the run.
class ChargeAtPlayer : public engine::Component {
 public:
  // The player's body; the object tagged "Player" when the scene leaves it empty.
  engine::Handle<engine::GameObject> player;
  float sightRange = 28.0f;
  float retarget = 0.25f;
  float eyeHeight = 1.6f;
  std::string runState = "Running";

  bool charging() const { return running; }

  void Start() override;
  void Update() override;

 private:
  bool running = false;
  double nextTarget = 0.0;
};
