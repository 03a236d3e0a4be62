/*
 * Turns a key's joint rotations into placements in model space, and solves two-bone limbs back
 * into such rotations. Joint positions are those of the built pose, in which every rotation is
 * identity, so a bone's offset is the difference between two positions. World carries placements
 * from parent to child, while Reach works on a triangle in model space and stores its answer
 * through SetWorldRotation. A key's rotations share the joints' indices.
 */
#include "tools/model_generator/Rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

namespace models {
namespace {

// The rotation whose columns are the orthonormal frame built from `along` and `side`.
glm::mat3 Frame(Vector3 along, Vector3 side) {
  // `side` need not be perpendicular to `along`, since the shared part is removed, but parallel
  // vectors would leave nothing to normalize.
  along = glm::normalize(along);
  side = glm::normalize(side - along * glm::dot(side, along));
  return glm::mat3(along, side, glm::cross(along, side));
}

// Turns frame (fromAlong, fromSide) onto (toAlong, toSide).
Quaternion Aligning(Vector3 fromAlong, Vector3 fromSide, Vector3 toAlong, Vector3 toSide) {
  // The transpose of an orthonormal frame is its inverse, so this undoes the first frame, then
  // applies the second.
  return glm::normalize(glm::quat_cast(Frame(toAlong, toSide) * glm::transpose(Frame(fromAlong, fromSide))));
}

}  // namespace

Quaternion Turn(float pitch, float yaw, float roll) { return engine::EulerDegrees({pitch, yaw, roll}); }

Rig::Rig(std::vector<FigureJoint> joints) : bones(std::move(joints)) {}

int Rig::Index(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return static_cast<int>(i);
  }
  throw std::logic_error("no joint " + std::string(name));
}

int Rig::ChildOf(int joint) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    // Where a joint branches, the child listed first wins.
    if (bones[i].parent == joint) return static_cast<int>(i);
  }
  throw std::logic_error("joint " + bones[static_cast<size_t>(joint)].name + " has no child");
}

FigureKey Rig::Neutral(float time) const {
  return FigureKey{time, std::vector<Quaternion>(bones.size(), Quaternion(1, 0, 0, 0)), bones[0].position};
}

std::vector<Matrix4> Rig::World(const FigureKey& key) const {
  std::vector<Matrix4> world(bones.size());
  // Parents must be listed before their children, because world[parent] is read in the same pass
  // that fills it.
  for (size_t i = 0; i < bones.size(); ++i) {
    const int parent = bones[i].parent;
    const Vector3 offset =
        parent < 0 ? key.rootPosition : bones[i].position - bones[static_cast<size_t>(parent)].position;
    const Matrix4 local = glm::translate(Matrix4(1.0f), offset) * glm::mat4_cast(key.rotations[i]);
    world[i] = parent < 0 ? local : world[static_cast<size_t>(parent)] * local;
  }
  return world;
}

Quaternion Rig::WorldRotation(const FigureKey& key, int joint) const {
  Quaternion rotation(1, 0, 0, 0);
  for (int j = joint; j >= 0; j = bones[static_cast<size_t>(j)].parent) rotation = key.rotations[static_cast<size_t>(j)] * rotation;
  return rotation;
}

void Rig::SetWorldRotation(FigureKey& key, int joint, Quaternion world) const {
  const int parent = bones[static_cast<size_t>(joint)].parent;
  // Ancestors must have their final rotations by now; turning one later would carry this joint
  // along.
  const Quaternion above = parent < 0 ? Quaternion(1, 0, 0, 0) : WorldRotation(key, parent);
  key.rotations[static_cast<size_t>(joint)] = glm::normalize(glm::inverse(above) * world);
}

void Rig::Reach(FigureKey& key, int upper, Vector3 target, Vector3 pole, Vector3 bendInBind,
                Quaternion endRotation) const {
  const int middle = ChildOf(upper);
  const int end = ChildOf(middle);
  const Vector3 upperBind = bones[static_cast<size_t>(upper)].position;
  const Vector3 middleBind = bones[static_cast<size_t>(middle)].position;
  const Vector3 endBind = bones[static_cast<size_t>(end)].position;
  const float a = glm::distance(upperBind, middleBind);
  const float b = glm::distance(middleBind, endBind);

  key.rotations[static_cast<size_t>(upper)] = key.rotations[static_cast<size_t>(middle)] = Quaternion(1, 0, 0, 0);
  const Vector3 start(World(key)[static_cast<size_t>(upper)][3]);
  const Vector3 toTarget = target - start;
  // Keeps the triangle solvable: with a = b = 0.5, a target 2 away gives d = 0.9999, an almost
  // straight limb pointing at it.
  const float d = std::clamp(glm::length(toTarget), std::abs(a - b) + 1e-4f, a + b - 1e-4f);
  const Vector3 direction = glm::normalize(toTarget);
  Vector3 side = pole - direction * glm::dot(pole, direction);
  if (glm::length(side) < 1e-5f) side = glm::cross(direction, Vector3(1, 0, 0));
  side = glm::normalize(side);
  // Law of cosines for the angle at `start`: a = b = 0.5 and d = 0.8 give 0.8, placing the knee
  // 0.4 along `direction` and 0.3 towards `side`.
  const float cosine = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
  const Vector3 knee = start + a * (direction * cosine + side * std::sqrt(1.0f - cosine * cosine));
  const Vector3 reached = start + direction * d;

  // Set from the top down, as each conversion to a local rotation reads those above it.
  const Quaternion upperWorld = Aligning(middleBind - upperBind, bendInBind, knee - start, side);
  SetWorldRotation(key, upper, upperWorld);
  const Vector3 lower = reached - knee;
  const Quaternion middleWorld = Aligning(endBind - middleBind, bendInBind, lower, side);
  SetWorldRotation(key, middle, middleWorld);
  SetWorldRotation(key, end, endRotation);
}

}  // namespace models
