#pragma once
// What the generator writes, in the engine's units and axes (metres; +X right, +Y up, +Z
// forward). GltfWriter turns these into glTF's.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Model.h"

namespace models {

using engine::Color;
using engine::Matrix4;
using engine::Primitive;
using engine::Quaternion;
using engine::Vector3;

struct Material {
  std::string name;
  Color color;
  // Follows the renderer's colour (uniforms, paint); otherwise shown as it stands.
  bool tinted = true;
};

// One primitive placed in a model.
struct Part {
  std::string name;
  Primitive primitive = Primitive::Box;
  Matrix4 local{1.0f};
  Material material;
};

// A model that does not move: a list of named parts.
struct PropSpec {
  std::string name;
  std::vector<Part> parts;
};

// A joint of a figure's skeleton, at its place in the pose the mesh is built in (arms hanging,
// legs straight, every joint unturned).
struct FigureJoint {
  std::string name;
  int parent = -1;
  Vector3 position{0.0f};
};

// A part of a figure, moved by one joint, or by two across a band of height: below `blendLow`
// by `joint`, above `blendHigh` by `blendJoint`, smoothly between.
struct FigurePart {
  Part part;
  int joint = 0;
  int blendJoint = -1;
  float blendLow = 0.0f;
  float blendHigh = 0.0f;
};

// A keyframe of a clip: each joint's turn relative to its parent, and the root's position.
struct FigureKey {
  float time = 0.0f;
  std::vector<Quaternion> rotations;
  Vector3 rootPosition{0.0f};
};

struct ClipSpec {
  std::string name;
  float groundSpeed = 0.0f;
  std::vector<FigureKey> keys;
};

// A skinned model: skeleton, parts and clips; `rest` is the pose it shows unanimated.
struct FigureSpec {
  std::string name;
  std::vector<FigureJoint> joints;
  std::vector<FigurePart> parts;
  FigureKey rest;
  std::vector<ClipSpec> clips;
};

}  // namespace models
