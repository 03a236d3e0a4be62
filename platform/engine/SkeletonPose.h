#pragma once
#include <vector>

#include "platform/engine/Model.h"

namespace engine {

// Poses of a model's skeleton: sampled from clips, blended, and turned into the matrices
// that skin the mesh. The renderer's skinning shader computes SkinPoint and SkinNormal.

Matrix4 PoseMatrix(const JointPose& pose);
// Every joint at its rest placement.
Pose RestPose(const Model& model);
// Overwrites the joints the clip animates with their placement `time` seconds in (clamped to
// the clip); the others keep what `pose` held.
void SampleClip(const AnimationClip& clip, float time, Pose& pose);
// Moves `pose` towards `other` by `weight` (0 keeps it, 1 takes `other`), joint by joint;
// with a mask, joint j moves by weight × mask[j].
void BlendPose(Pose& pose, const Pose& other, float weight, const std::vector<float>* mask = nullptr);
// Each joint's placement in the model's space.
void JointMatrices(const Model& model, const Pose& pose, std::vector<Matrix4>& joints);
// Each joint's placement times its inverse bind matrix: carries a vertex from where the
// mesh was built to where the pose puts it.
void SkinMatrices(const Model& model, const Pose& pose, std::vector<Matrix4>& palette);
Vector3 SkinPoint(const MeshVertex& vertex, const std::vector<Matrix4>& palette);
Vector3 SkinNormal(const MeshVertex& vertex, const std::vector<Matrix4>& palette);

}  // namespace engine
