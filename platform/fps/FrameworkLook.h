#pragma once
#include "platform/engine/Handle.h"
#include "platform/fps/LookState.h"

namespace fps {

class InputRecord;
class PlayerVitals;

// Turns the view pivot from the player's input record, for the framework on its own (the
// game's look controller takes its place in the campaign scenes): yaw without limit, pitch
// within minimumY..maximumY, nothing while time stands still or once the player is dead. A
// weapon's kick (recoilX and recoilY) is folded into the angles over a few hundredths of a
// second; until then the camera shows what is still pending (CameraControl), as it does with
// the game's look controller, so the pivot carries the folded angles only.
class FrameworkLook : public LookState {
 public:
  // Degrees per unit of the record's look input.
  float sensitivity = 1.6f;
  float minimumY = -85.0f;
  float maximumY = 85.0f;

  void Start() override;
  void Update() override;

 private:
  engine::Handle<InputRecord> input;
  engine::Handle<PlayerVitals> vitals;
};

}  // namespace fps
