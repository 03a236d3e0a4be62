#pragma once
#include <string>
#include <unordered_map>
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

  // Named parameters that behaviours set each frame (a soldier's "Speed", "Aiming",
  // "Crouch") and that the animation's blending reads. An unset parameter reads 0 / false.
  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools[name] = value; }
  bool GetBool(const std::string& name) const;
  // Set until the animation consumes it with ResetTrigger (a "Fire" or "Hit").
  void SetTrigger(const std::string& name) { bools[name] = true; }
  void ResetTrigger(const std::string& name) { bools[name] = false; }

  void Awake() override;
  void Update() override;

 private:
  bool Knows(const std::string& state) const;

  std::string current;
  float elapsed = 0.0f;
  std::unordered_map<std::string, float> floats;
  std::unordered_map<std::string, bool> bools;
};

}  // namespace engine
