#pragma once
#include <string>
#include <vector>

#include "platform/engine/SceneFile.h"

namespace touch {
class KeyBindings;
}

// The engine input names a built scene file (`label`: its file) gives, nothing woken: each
// ButtonShortcut's "input" must be one a key or a pad button of `bindings` drives, and each
// Hold or Release of OnScreenInputs that a button, a slider or a shown event calls must name an
// input the player's input record reads. Null `bindings` (a table that cannot be read, reported
// by itself): the shortcuts are not checked. One line per problem, naming the scene, the object
// and the name.
std::vector<std::string> CheckInputNames(const engine::BuiltScene& scene, const std::string& label,
                                         const touch::KeyBindings* bindings);
