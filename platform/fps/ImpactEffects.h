#pragma once
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class GameObject;
}

namespace fps {

// What a shot struck, as far as its effects go.
enum class Surface {
  Ground,  // walls, floors, rock, wood: dust and sparks, and a hole that stays
  Metal,   // vehicles, barrels, anything tagged "Metal": sparks, and a hole
  Flesh,   // body parts and characters ("Flesh", "Head"): blood, no hole
};

Surface SurfaceOf(const engine::GameObject& object);

// The effects of a shot striking there along `direction`: sparks, dust or blood, the sound of
// the surface, and a bullet hole on a surface that does not move. Holes are kept up to a fixed
// number; the oldest goes first.
void ShowImpact(const physics::RaycastHit& hit, const engine::Vector3& direction, Surface surface);

}  // namespace fps
