#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"

namespace engine {
class GameObject;
class World;
}

namespace nav {

// The world-space triangles a navigation mesh is built from, and the jumps that join its
// pieces. Triangles face up where they are meant to be walked on.
struct NavGeometry {
  struct Link {
    engine::Vector3 start;
    engine::Vector3 end;
    float radius = 0.5f;
    bool bidirectional = true;
  };

  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indexes per triangle
  std::vector<Link> links;
  physics::Bounds bounds;

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool empty() const { return triangles.empty(); }

  void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
  // A box of `size` around `centre` in the space of `toWorld`, its faces turned outwards.
  void AddBox(const engine::Matrix4& toWorld, const engine::Vector3& centre, const engine::Vector3& size);

 private:
  int AddVertex(const engine::Vector3& point);
};

// The solid static colliders of the world's live objects on `layers` (a bit per layer): boxes
// and meshes as they are, spheres and capsules as the boxes round them; plus every live
// OffMeshLink. Triggers and colliders that move with a body are left out.
NavGeometry CollectStaticGeometry(const engine::World& world, std::uint32_t layers);

// Whether an object of a tree that is not in a world counts as switched on by itself (its own
// active flag, or what a level director would make of it).
using SwitchedOn = std::function<bool(const engine::GameObject&)>;

// The same for the trees under `roots` that are not in a world (a scene file as built): what
// the world's mesh would be built from once those objects are live, an object being live when
// it and all its parents are switched on.
NavGeometry CollectStaticGeometry(const std::vector<engine::GameObject*>& roots, std::uint32_t layers,
                                  const SwitchedOn& switchedOn);

}  // namespace nav
