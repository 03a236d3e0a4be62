/*
 * Registers MeshRenderer under its type name, with its mesh and colour reachable as named fields.
 */
#include "platform/engine/MeshRenderer.h"

#include "platform/engine/ModelLibrary.h"

namespace engine {
namespace {

const Registration<MeshRenderer> registration("MeshRenderer", [](TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
});

}  // namespace
}  // namespace engine
