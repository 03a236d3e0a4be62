/*
 * Builds the skinning palette for one skinned mesh on request, from an Animator's current pose or
 * else from the rest pose. The returned reference is to a member that the next call refills.
 */
#include "platform/engine/SkinnedMeshRenderer.h"

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/SkeletonPose.h"

namespace engine {
namespace {

const Registration<SkinnedMeshRenderer> registration("SkinnedMeshRenderer", [](TypeBuilder<SkinnedMeshRenderer>& type) {
  type.Field("mesh", &SkinnedMeshRenderer::mesh).Field("color", &SkinnedMeshRenderer::color);
});

}  // namespace

const std::vector<Matrix4>& SkinnedMeshRenderer::SkinMatrices() {
  palette.clear();
  if (!mesh || !mesh->skinned()) return palette;
  Animator* animator = gameObject().GetComponentInParent<Animator>();
  // A pose is indexed by the joints of its own model, so the Animator's pose is used only when it
  // animates this very mesh and has a pose already.
  if (animator && animator->model() == mesh && !animator->CurrentPose().empty()) {
    engine::SkinMatrices(*mesh, animator->CurrentPose(), palette);
  } else {
    engine::SkinMatrices(*mesh, RestPose(*mesh), palette);
  }
  return palette;
}

}  // namespace engine
