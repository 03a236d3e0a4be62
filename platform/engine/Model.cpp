/*
 * Finds a model's joints, clips and levels of detail by linear search, taking the first match.
 */
#include "platform/engine/Model.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match Primitive.
constexpr std::array<std::string_view, primitiveCount> primitiveNames{"box", "sphere", "capsule", "cylinder", "plane"};

}  // namespace

std::string_view NameOf(Primitive primitive) { return primitiveNames[static_cast<size_t>(primitive)]; }

int Model::FindJoint(std::string_view joint) const {
  const auto found = std::find_if(joints.begin(), joints.end(), [&](const Joint& j) { return j.name == joint; });
  return found == joints.end() ? -1 : static_cast<int>(found - joints.begin());
}

const AnimationClip* Model::FindClip(std::string_view clip) const {
  const auto found = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clip; });
  return found == clips.end() ? nullptr : &*found;
}

const MeshLod& Model::LodFor(float pixels) const {
  // Relies on finest first: with minimums 200, 50 and 0, a radius of 80 pixels picks the second.
  for (const MeshLod& lod : lods) {
    if (pixels >= lod.minimumPixels) return lod;
  }
  // Needs at least one level.
  return lods.back();
}

}  // namespace engine
