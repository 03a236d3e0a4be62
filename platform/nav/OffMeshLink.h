#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace nav {

// A jump that the walkable surface alone does not give: from this object's position to the
// position of `end` (a drop off a ledge, a leap over a gap or onto a low roof). Agents take it
// when it shortens their way, in an arc. Read when the navigation mesh is built.
class OffMeshLink : public engine::Component {
 public:
  engine::Handle<engine::GameObject> end;
  // Also from `end` back to here (a step up as well as down).
  bool bidirectional = true;
  // How near the ends an agent must come to take the jump, in metres.
  float radius = 0.5f;
};

}  // namespace nav
