#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace fps {

// The view's look state, on the player's view pivot (the object whose local rotation is the
// view direction). A look controller keeps it current every frame from the input record: the
// game's look controller derives from this record; FrameworkLook does it for the framework
// alone. The camera, weapon sway and movement read the outputs; the weapon kick and the
// camera write pending recoil, which the controller folds into the angles.
class LookState : public engine::Component {
 public:
  // Horizontal and vertical look angles in degrees (vertical positive upwards).
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  // Pending recoil angles, in degrees, added by weapon kicks.
  float recoilX = 0.0f;
  float recoilY = 0.0f;
  // Dead-zone aiming: horizontal look input does not turn the view.
  bool dzAiming = false;
  // Third-person view: the controller leaves its object's rotation alone.
  bool thirdPerson = false;
  // Outputs: yaw and pitch rotations including recoil, the vertical angle including recoil,
  // and the horizontal change of this frame in degrees.
  engine::Quaternion xQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  float inputY = 0.0f;
  float horizontalDelta = 0.0f;
};

}  // namespace fps
