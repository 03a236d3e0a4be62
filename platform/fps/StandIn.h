#pragma once
#include "platform/engine/GameObject.h"

namespace fps {

// What takes a dying object's place (a soldier's ragdoll), from its inactive template: standing
// where the dying object stands, turned and scaled as it is, at the root and active. A template
// of the dying object's own (under it, so it would go with it) is brought out and used itself,
// sparing the copy (a ragdoll's eleven bodies, built anew at every death); any other is copied.
engine::GameObject& SpawnStandIn(engine::GameObject& standIn, const engine::GameObject& dying);

}  // namespace fps
