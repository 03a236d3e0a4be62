#pragma once
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/fps/InputRecord.h"

namespace fps {
class PlayerVitals;
}

// The player's input component, first on the player object: once a frame it turns the
// engine's named inputs, the on-screen stick and look pad, and what the on-screen buttons last
// said into the framework's input record, which it is. Fire, aim, reload, sprint, crouch,
// automatic fire and weapon change come only from the buttons' methods and keep the last value
// given.
class InputControl : public fps::InputRecord {
 public:
  // The input component created last: the level's.
  static InputControl* instance;

  // The engine buttons and axes the update reads, for the content check.
  static const std::vector<std::string>& EngineButtons();
  static const std::vector<std::string>& EngineAxes();

  // Squared response that keeps the sign, frame-rate independent: input × |input| at 60 frames
  // a second, scaled by the engine's smoothed frame time otherwise.
  static float AccelerateInput(float input);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The on-screen buttons' methods: each stores its argument.
  void Fire(bool f) { fireHold = f; }
  void Zoom(bool z) { zoomHold = z; }
  void Reload(bool r) { reloadPress = r; }
  void Sprint(bool s) { sprintHold = s; }
  void Crouch(bool s) { crouchHold = s; }
  void AutoShoot(bool s) { autoShoot = s; }
  void GunChange(float g) { mouseWheel = g; }

 private:
  engine::Handle<fps::PlayerVitals> player;
};
