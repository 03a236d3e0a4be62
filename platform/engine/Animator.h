#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// Which animation state an object is in. States are names only; the time in the current
// state runs on game time times speed, so animations hold still while the game is paused.
class Animator : public Component {
 public:
  std::vector<std::string> states;
  // The state on waking; empty means the first of `states`.
  std::string defaultState;
  float speed = 1.0f;

  // Switches to a known state, restarting its time; the current state keeps running. An
  // unknown name is logged with the object and changes nothing.
  void Play(const std::string& state);
  const std::string& currentState() const { return current; }
  bool IsInState(const std::string& state) const { return current == state; }
  // Seconds in the current state, scaled by speed.
  float stateTime() const { return elapsed; }

  void Awake() override;
  void Update() override;

 private:
  bool Knows(const std::string& state) const;

  std::string current;
  float elapsed = 0.0f;
};

}  // namespace engine
