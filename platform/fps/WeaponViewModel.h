#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace fps {

// The first-person model of a weapon, on the model's object under the weapon: where the scene
// places it is the hip pose. Its weapon poses it once a frame (after the aim-ray slot): raised
// from below when drawn, pulled to `aimPosition` with the sights up, kicked back and up by each
// shot and springing back, dipped and tilted during a reload, thrust forward by a swing or a
// throw, lagging behind the view's turns (sway) and bobbing while the player moves.
class WeaponViewModel : public engine::Component {
 public:
  // Local position with the sights up (the sights on the view's centre line).
  engine::Vector3 aimPosition{0.0f, -0.08f, 0.3f};
  float kickBack = 0.04f;    // metres the model jumps back per shot
  float kickPitch = 4.0f;    // degrees the muzzle jumps up per shot
  float recoverRate = 14.0f; // how fast the kick settles, per second
  float swayAmount = 0.0015f;  // metres of lag per degree of turn
  float swayLimit = 0.04f;
  float bobAmount = 0.012f;  // metres of bob at full stride
  float bobRate = 1.8f;      // strides a second at full speed
  float reloadDip = 0.12f;   // metres down at the middle of a reload
  float reloadTilt = 30.0f;  // degrees of roll at the middle of a reload
  // Shown for `flashTime` after each shot, turned a random way about the barrel, with a glow
  // of `flashGlow` times a blast's flash where it is.
  engine::Handle<engine::GameObject> muzzleFlash;
  float flashTime = 0.05f;
  float flashGlow = 0.12f;

  void Awake() override;

  // Motions, each on game time.
  void BeginDraw(float seconds);
  void BeginReload(float seconds);
  void EndReload();
  void BeginSwing(float seconds);
  // One shot: the kick (scaled by `strength`) and the muzzle flash.
  void Kick(float strength);

  // The pose for this frame. `aim` 0 to 1; `move` the stride from 0 to 1; `turn` the view's
  // change this frame in degrees (yaw, pitch).
  void Pose(float deltaTime, float aim, float move, engine::Vector2 turn);

  engine::Vector3 hipPosition() const { return hipPose; }

 private:
  static float Progress(double start, float seconds);

  engine::Vector3 hipPose{0.0f};
  engine::Quaternion hipRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float recoil = 0.0f;  // 0 at rest, 1 just after a full kick
  engine::Vector2 sway{0.0f};
  float bobPhase = 0.0f;
  float stride = 0.0f;    // the bob's size, following the player's speed
  float settling = 0.0f;  // what is left of a reload motion broken off
  float flashRoll = 0.0f;
  float flashScale = 1.0f;
  engine::Vector3 flashSize{1.0f};
  double drawStart = -1.0;
  float drawSeconds = 0.0f;
  double reloadStart = -1.0;
  float reloadSeconds = 0.0f;
  double swingStart = -1.0;
  float swingSeconds = 0.0f;
  double flashUntil = -1.0;
};

}  // namespace fps
