#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Model.h"

namespace engine {

// Shows a skinned model posed by the Animator on its object or a parent (in its rest pose
// without one); the renderer skins it on the GPU and draws the renderers sharing a model
// together. Scene files name the mesh as for a MeshRenderer:
// {"type": "SkinnedMeshRenderer", "mesh": "soldier", "color": "#6B7A4A"}.
class SkinnedMeshRenderer : public Component {
 public:
  // nullptr shows nothing.
  const Model* mesh = nullptr;
  Color color;

  // The pose's skinning matrices, in the model's space (SkeletonPose's SkinMatrices): empty
  // for a mesh without a skeleton.
  const std::vector<Matrix4>& SkinMatrices();

 private:
  std::vector<Matrix4> palette;
};

}  // namespace engine
