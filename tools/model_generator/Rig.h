#pragma once
#include <string_view>
#include <vector>

#include "tools/model_generator/ModelSpec.h"

namespace models {

// Poses a figure's skeleton for keyframes: forward kinematics over its joints and two-bone
// reaching, so hands stay on a rifle and feet on the ground whatever the body does.
class Rig {
 public:
  explicit Rig(std::vector<FigureJoint> joints);

  int Index(std::string_view name) const;
  const std::vector<FigureJoint>& joints() const { return bones; }

  // Every joint unturned, the root where the mesh was built.
  FigureKey Neutral(float time) const;
  // Each joint's placement in the model's space.
  std::vector<Matrix4> World(const FigureKey& key) const;
  Quaternion WorldRotation(const FigureKey& key, int joint) const;

  // Turns `joint` so that it faces `world` in the model's space.
  void SetWorldRotation(FigureKey& key, int joint, Quaternion world) const;
  // Bends the chain upper → its child → that one's child (thigh, shin, foot) so the last
  // joint reaches `target` (as far as the chain is long), the middle one bending towards
  // `pole`; then turns the last joint to face `endRotation`. `bendInBind` is the side the
  // middle joint bends to in the built pose (forward for knees, back for elbows).
  void Reach(FigureKey& key, int upper, Vector3 target, Vector3 pole, Vector3 bendInBind, Quaternion endRotation) const;

 private:
  int ChildOf(int joint) const;

  std::vector<FigureJoint> bones;
};

// A rotation from Euler degrees (pitch about X, yaw about Y, roll about Z), as scenes write them.
Quaternion Turn(float pitch, float yaw, float roll = 0.0f);

}  // namespace models
