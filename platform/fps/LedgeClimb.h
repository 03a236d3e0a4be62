#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine {
class Collider;
}

namespace fps {

// On a trigger volume at the foot of a ledge too high to jump onto: a player in it who pushes
// forward while facing the ledge climbs it (CharacterMotor::ClimbOnto), ending with the feet at
// `top`. Only an enabled trigger reports, so a scene can keep the climb shut until something
// switches the volume's collider on.
class LedgeClimb : public engine::Component {
 public:
  // Where the feet stand once up: a marker on the ledge, a little past its edge.
  engine::Handle<engine::GameObject> top;
  float climbSeconds = 0.9f;
  // Largest angle, degrees, between the view's heading and the way to `top`.
  float facingLimit = 55.0f;
  // How far forward the stick must be pushed, 0 to 1.
  float push = 0.3f;

  void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace fps
