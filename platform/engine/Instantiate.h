#pragma once
#include "platform/engine/GameObject.h"

namespace engine {

// A copy of an object with its components' field values and its children, at the root
// or under `parent`, named "<name>(Clone)". References inside the copied tree point to
// the copies; references to other objects stay as they are. The copy keeps the
// original's active flag, so a template (kept inactive) gives an inactive copy.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Requests destruction at the end of the frame, or after `delay` seconds of game time.
void Destroy(Object* target, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
