#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Model.h"

namespace engine {

// Shows a mesh of the ModelLibrary at its object's transform (a skinned model in its rest
// pose; SkinnedMeshRenderer animates one). Scene files name the mesh:
// {"type": "MeshRenderer", "mesh": "crate", "color": "#8A6A40"}.
class MeshRenderer : public Component {
 public:
  // nullptr shows nothing.
  const Model* mesh = nullptr;
  Color color;
};

}  // namespace engine
