#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/fps/LookState.h"

class InputControl;

// The look controller on the player's view pivot. Each frame it keeps the framework's look
// state current from the input record (angles, pending recoil, the yaw and pitch rotations,
// the vertical angle with recoil, this frame's horizontal change), then, in first person,
// turns its own object straight from the on-screen look pad by the two sensitivities the level
// manager sets: that step alone decides where the player looks. No smoothing: every frame uses
// that frame's values only. The view stands still while time does.
class SmoothMouseLook : public fps::LookState {
 public:
  // The look controller created last: the level's.
  static SmoothMouseLook* instance;

  // Truncating remainder of angle / 360 (so −360 < a < 360), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  engine::Handle<InputControl> InputComponent;
  engine::Handle<engine::GameObject> playerObj;
  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float minimumY = -85.0f;
  float maximumY = 85.0f;
  engine::Transform* myTransform = nullptr;
  // Degrees per unit of on-screen look pad in the direct rotation.
  float XSensitivity = 2.0f;
  float YSensitivity = 2.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FoldRecoil(float lookX, float lookY, float scale);
};
