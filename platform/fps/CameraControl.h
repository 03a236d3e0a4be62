#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace fps {

// On the main camera: names the player object, follows the view pivot with head bob, the
// landing dip, weapon kick and the shakes of CameraShake, and drops to the ground when the
// player dies.
class CameraControl : public engine::Component {
 public:
  engine::Handle<engine::GameObject> playerObj;
  // The object whose local rotation is the view direction (carries the look state).
  engine::Handle<engine::GameObject> viewPivot;
};

}  // namespace fps
