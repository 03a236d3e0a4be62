#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Rigidbody.h"

namespace fps {

// Lays a ragdoll to rest: once every body under the object has moved slower than `restSpeed`
// for `restSeconds`, the bodies are switched off and the limbs stay where they lie, still
// colliders (shots strike them, they block) but no longer simulated. A heap of jointed limbs
// otherwise twitches for seconds before the physics engine lets it sleep, and whatever touches
// it later (a shot, a passer-by, another ragdoll) wakes it to twitch again, each costing as much
// as a fight.
class RagdollRest : public engine::Component {
 public:
  float restSpeed = 0.6f;  // metres a second
  // Long enough that no fall or topple stays this slow for it (a limb in free fall passes
  // restSpeed within 0.07 s), short enough that a heap lying still stops costing soon.
  float restSeconds = 0.2f;

  bool resting() const { return rested; }

  void Start() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Handle<physics::Rigidbody>> bodies;
  float still = 0.0f;
  bool rested = false;
};

}  // namespace fps
