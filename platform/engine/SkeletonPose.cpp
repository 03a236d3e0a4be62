/*
 * Turns animation clips into skinning matrices. A Pose usually starts as RestPose, SampleClip
 * overwrites the joints a clip animates, and BlendPose mixes in other poses. SkinMatrices then
 * chains the local placements down the joint hierarchy and applies the inverse bind matrices,
 * giving the palette that SkinPoint and SkinNormal read. The functions share no state; results go
 * into the caller's containers or are returned.
 */
#include "platform/engine/SkeletonPose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The key pair around `time` and how far between them it lies.
template <class T>
void Bracket(const KeyTrack<T>& track, float time, size_t& from, size_t& to, float& between) {
  // Finds the first key later than `time`. With keys at 0, 1 and 3 and time 2, that is index 2, so
  // from = 1, to = 2 and between = (2 - 1) / (3 - 1) = 0.5. Times outside the keys hold the first
  // or last key, and a step track holds `from` until the next key. The track must have a key,
  // since index 0 is read even then; SampleClip tests for that first.
  const auto after = std::upper_bound(track.times.begin(), track.times.end(), time);
  if (after == track.times.begin()) {
    from = to = 0;
    between = 0.0f;
    return;
  }
  if (after == track.times.end()) {
    from = to = track.times.size() - 1;
    between = 0.0f;
    return;
  }
  to = static_cast<size_t>(after - track.times.begin());
  from = to - 1;
  const float span = track.times[to] - track.times[from];
  between = track.step || span <= 0.0f ? 0.0f : (time - track.times[from]) / span;
}

Vector3 Sample(const KeyTrack<Vector3>& track, float time) {
  size_t from, to;
  float between;
  Bracket(track, time, from, to, between);
  return glm::mix(track.values[from], track.values[to], between);
}

// Normalised linear blend along the shorter arc: smooth and cheap for the small steps
// between keys and between blended poses.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
  // q and -q are the same rotation, but blending between opposite signs would go the long way
  // round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
}

Quaternion Sample(const KeyTrack<Quaternion>& track, float time) {
  size_t from, to;
  float between;
  Bracket(track, time, from, to, between);
  return Nlerp(track.values[from], track.values[to], between);
}

}  // namespace

Matrix4 PoseMatrix(const JointPose& pose) {
  // Applied to a point from right to left: scale, then rotation, then translation.
  return glm::scale(glm::translate(Matrix4(1.0f), pose.translation) * glm::mat4_cast(pose.rotation), pose.scale);
}

Pose RestPose(const Model& model) {
  Pose pose(model.joints.size());
  for (size_t i = 0; i < model.joints.size(); ++i) {
    pose[i] = {model.joints[i].translation, model.joints[i].rotation, model.joints[i].scale};
  }
  return pose;
}

void SampleClip(const AnimationClip& clip, float time, Pose& pose) {
  for (const JointTrack& track : clip.tracks) {
    // A track that names a joint outside the pose is skipped rather than written out of bounds.
    if (track.joint < 0 || static_cast<size_t>(track.joint) >= pose.size()) continue;
    JointPose& joint = pose[static_cast<size_t>(track.joint)];
    if (!track.translation.empty()) joint.translation = Sample(track.translation, time);
    if (!track.rotation.empty()) joint.rotation = Sample(track.rotation, time);
    if (!track.scale.empty()) joint.scale = Sample(track.scale, time);
  }
}

void BlendPose(Pose& pose, const Pose& other, float weight, const std::vector<float>* mask) {
  const size_t count = std::min(pose.size(), other.size());
  for (size_t i = 0; i < count; ++i) {
    // A joint past the end of the mask counts as 0 and stays put. With weight 0.5 and a mask value
    // of 0.5, the joint moves by 0.25.
    const float w = mask ? weight * (i < mask->size() ? (*mask)[i] : 0.0f) : weight;
    if (w <= 0.0f) continue;
    pose[i].translation = glm::mix(pose[i].translation, other[i].translation, w);
    pose[i].rotation = Nlerp(pose[i].rotation, other[i].rotation, w);
    pose[i].scale = glm::mix(pose[i].scale, other[i].scale, w);
  }
}

void JointMatrices(const Model& model, const Pose& pose, std::vector<Matrix4>& joints) {
  joints.resize(model.joints.size());
  for (size_t i = 0; i < model.joints.size(); ++i) {
    const Matrix4 local = PoseMatrix(i < pose.size() ? pose[i] : JointPose{});
    const int parent = model.joints[i].parent;
    // Reads the parent's finished matrix, so a parent must come before its children in
    // model.joints.
    joints[i] = parent >= 0 ? joints[static_cast<size_t>(parent)] * local : local;
  }
}

void SkinMatrices(const Model& model, const Pose& pose, std::vector<Matrix4>& palette) {
  JointMatrices(model, pose, palette);
  // Done in a second pass, because children need their parent's plain placement, without the
  // inverse bind matrix, while the chain is being built.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = palette[i] * model.joints[i].inverseBind;
}

Vector3 SkinPoint(const MeshVertex& vertex, const std::vector<Matrix4>& palette) {
  glm::vec4 sum(0.0f);
  for (int k = 0; k < 4; ++k) {
    const float w = vertex.weights[k];
    if (w > 0.0f) sum += w * (palette[vertex.joints[static_cast<size_t>(k)]] * glm::vec4(vertex.position, 1.0f));
  }
  // The sum is not divided by the total weight, so the weights must add up to 1; a total of 0.5
  // would pull the point halfway to the origin.
  return Vector3(sum);
}

Vector3 SkinNormal(const MeshVertex& vertex, const std::vector<Matrix4>& palette) {
  Vector3 sum(0.0f);
  for (int k = 0; k < 4; ++k) {
    const float w = vertex.weights[k];
    // The 3×3 part leaves out the translation, which must not affect a direction.
    if (w > 0.0f) sum += w * (glm::mat3(palette[vertex.joints[static_cast<size_t>(k)]]) * vertex.normal);
  }
  const float length = glm::length(sum);
  // Opposing joints can cancel the sum out; the unskinned normal then avoids a division by zero.
  return length > 0.0f ? sum / length : vertex.normal;
}

}  // namespace engine
