#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The shapes the engine draws without a model file, in metres, centred on the origin:
// box: a unit cube; sphere: diameter 1; capsule and cylinder: diameter 1, height 2 along Y;
// plane: 10 × 10 on X and Z, seen from above (+Y).
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int primitiveCount = 5;

std::string_view NameOf(Primitive primitive);

// One corner of a mesh.
struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  // The surface's own colour. A tinted surface (uniform, paint) shows it times the
  // renderer's colour; an untinted one (skin, tyres, glass) shows it as it stands.
  Color color;
  float tint = 1.0f;
  // Skinned meshes: the joints that move this corner and how much each pulls (summing to 1).
  std::array<std::uint8_t, 4> joints{};
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// An indexed triangle list. Seen from outside, triangles wind clockwise on screen: the
// engine's world is left-handed, so (b − a) × (c − a) points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// A level of detail: drawn while the model's radius on screen is at least `minimumPixels`.
struct MeshLod {
  MeshData mesh;
  float minimumPixels = 0.0f;
};

// A bone. Joints are listed parents first.
struct Joint {
  std::string name;
  int parent = -1;
  // The rest pose, relative to the parent (the model for a root joint).
  Vector3 translation{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  // From the model's space to the joint's in the pose the mesh was built in.
  Matrix4 inverseBind{1.0f};
};

// A joint's placement relative to its parent.
struct JointPose {
  Vector3 translation{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
};
using Pose = std::vector<JointPose>;

// Keyframes of one value, linearly interpolated (rotations along the shorter arc), or held
// from key to key when `step`.
template <class T>
struct KeyTrack {
  std::vector<float> times;
  std::vector<T> values;
  bool step = false;
  bool empty() const { return times.empty(); }
};

struct JointTrack {
  int joint = 0;
  KeyTrack<Vector3> translation;
  KeyTrack<Quaternion> rotation;
  KeyTrack<Vector3> scale;
};

// A keyframe animation of a skeleton. Joints without a track keep their rest pose.
struct AnimationClip {
  std::string name;
  float duration = 0.0f;
  // How fast the feet carry the body, in metres a second, when the clip plays at its own
  // speed (0 for a clip that stands still): the animator plays it faster or slower to match
  // the speed the body really moves at, so the feet do not slide.
  float groundSpeed = 0.0f;
  std::vector<JointTrack> tracks;
};

// A named mesh a MeshRenderer can show: a primitive, or a model from content/models. Models
// stand on the origin (their base at y = 0) and face +Z. A skinned model has a skeleton and
// clips; its levels of detail show it in its rest pose, for drawing it unanimated.
struct Model {
  std::string name;
  // Finest first.
  std::vector<MeshLod> lods;
  // The mesh as built, with its joints and weights (skinned models only).
  MeshData skin;
  std::vector<Joint> joints;
  std::vector<AnimationClip> clips;
  // A sphere in model space that holds the mesh in every pose, for culling.
  Vector3 boundsCenter{0.0f};
  float boundsRadius = 0.0f;

  bool skinned() const { return !joints.empty(); }
  // -1 when there is none of that name.
  int FindJoint(std::string_view joint) const;
  const AnimationClip* FindClip(std::string_view clip) const;
  // The lod for a model `pixels` of radius on screen.
  const MeshLod& LodFor(float pixels) const;
};

}  // namespace engine
