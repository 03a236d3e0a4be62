#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The shapes every mesh is made of, in model units (metres), centred on the origin:
// box: a unit cube; sphere: diameter 1; capsule and cylinder: diameter 1, height 2 along Y;
// plane: 10 × 10 on X and Z, seen from above (+Y).
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int primitiveCount = 5;

std::string_view NameOf(Primitive primitive);

// One primitive placed inside a model.
struct ModelPart {
  Primitive primitive = Primitive::Box;
  Matrix4 local{1.0f};
  // A tinted part shows this colour times the renderer's colour; an untinted one (skin,
  // tyres, glass) shows it as it stands.
  Color color;
  bool tinted = true;
  // The radius of the sphere around the part in model space (set by the library).
  float radius = 0.0f;
};

// A named mesh a MeshRenderer can show: a single primitive, or a model built from several.
// Composite models stand on the origin (their base at y = 0) and face +Z.
struct Model {
  std::string name;
  std::vector<ModelPart> parts;
  // A sphere in model space that holds every part, for culling.
  Vector3 boundsCenter{0.0f};
  float boundsRadius = 0.0f;
};

}  // namespace engine
