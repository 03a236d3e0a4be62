/*
 * Gathers the world-space triangles and jump links a navigation mesh is built from, either from a
 * live world or from object trees outside one. Both collectors drop triggers, unwanted layers and
 * colliders that a body moves, then pass the rest to AddStaticCollider, which turns each into
 * triangles. Winding matters throughout: box faces point outwards and mesh triangles upwards,
 * because the side a triangle faces decides whether it can be walked on.
 */
#include "platform/nav/NavGeometry.h"

#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/nav/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace nav {

using engine::Vector3;

int NavGeometry::AddVertex(const Vector3& point) {
  // The first point replaces the default bounds; merging with them instead could stretch the
  // bounds to a place with no geometry.
  if (vertices.empty()) {
    bounds = {point, point};
  } else {
    bounds.min = glm::min(bounds.min, point);
    bounds.max = glm::max(bounds.max, point);
  }
  vertices.insert(vertices.end(), {point.x, point.y, point.z});
  return vertexCount() - 1;
}

// Vertices are not shared between triangles, so the three indexes are consecutive and a box adds
// 36 vertices for its 12 triangles.
void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const int first = AddVertex(a);
  AddVertex(b);
  AddVertex(c);
  triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

void NavGeometry::AddBox(const engine::Matrix4& toWorld, const Vector3& centre, const Vector3& size) {
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 (binary 101) lies at
    // +x, -y, +z. The face table below depends on this numbering.
    const Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[static_cast<size_t>(i)] = Vector3(toWorld * glm::vec4(centre + sign * size, 1.0f));
  }
  const Vector3 middle(toWorld * glm::vec4(centre, 1.0f));
  // Corner indexes of each face, round its edge.
  constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  // Each face is split along its a-c diagonal. For an unscaled unit box, face {0, 2, 6, 4} lies at
  // -x but its cross product points to +x, so the dot product is -0.5 and both triangles are
  // reversed.
  for (const auto& face : faces) {
    const Vector3 a = corners[face[0]], b = corners[face[1]], c = corners[face[2]], d = corners[face[3]];
    // Outwards whatever the handedness of the object's scale.
    const bool outwards = glm::dot(glm::cross(b - a, c - a), (a + c) * 0.5f - middle) >= 0.0f;
    if (outwards) {
      AddTriangle(a, b, c);
      AddTriangle(a, c, d);
    } else {
      AddTriangle(a, c, b);
      AddTriangle(a, d, c);
    }
  }
}

namespace {

void AddMesh(NavGeometry& geometry, const physics::MeshCollider& mesh) {
  const engine::Matrix4 toWorld = mesh.transform().LocalToWorldMatrix();
  const auto& vertices = mesh.vertices;
  const auto& triangles = mesh.triangles;
  const auto usable = [&](int index) { return index >= 0 && static_cast<size_t>(index) < vertices.size(); };
  // One or two indexes left over at the end are ignored, and a triangle with an index outside the
  // vertex list is skipped whole.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    if (!usable(triangles[i]) || !usable(triangles[i + 1]) || !usable(triangles[i + 2])) continue;
    const auto at = [&](size_t k) {
      // The collider's centre is added before the transform, so it turns and scales with the
      // object.
      return Vector3(toWorld * glm::vec4(vertices[static_cast<size_t>(triangles[k])] + mesh.center, 1.0f));
    };
    const Vector3 a = at(i), b = at(i + 1), c = at(i + 2);
    // A mesh's triangles block from both faces, so a floor wound either way is walked on.
    if (glm::cross(b - a, c - a).y >= 0.0f) {
      geometry.AddTriangle(a, b, c);
    } else {
      geometry.AddTriangle(a, c, b);
    }
  }
}

// A solid collider that stays where it is, on one of `layers`, as the mesh is built from it:
// boxes and meshes as they are, round shapes (posts, bollards, rocks) as the boxes they fill.
template <class RoundBounds>
void AddStaticCollider(NavGeometry& geometry, const engine::Collider& collider, const RoundBounds& around) {
  const engine::GameObject& object = collider.gameObject();
  if (const auto* box = dynamic_cast<const physics::BoxCollider*>(&collider)) {
    geometry.AddBox(object.transform.LocalToWorldMatrix(), box->center, glm::abs(box->size));
  } else if (const auto* mesh = dynamic_cast<const physics::MeshCollider*>(&collider)) {
    AddMesh(geometry, *mesh);
  } else {
    // `around` is called only for these shapes. Its bounds are already in world space, hence the
    // identity matrix.
    const physics::Bounds bounds = around();
    geometry.AddBox(engine::Matrix4(1.0f), bounds.center(), bounds.size());
  }
}

bool Walked(const engine::Collider& collider, std::uint32_t layers) {
  // The layer is a bit position: layer 3 is taken when `layers` contains 8. It has to be below 32
  // for the shift to be defined.
  return !collider.isTrigger && (layers & (1u << collider.gameObject().layer));
}

void AddLink(NavGeometry& geometry, const OffMeshLink& link) {
  if (!link.end) return;
  geometry.links.push_back({link.transform().position(), link.end->transform.position(), link.radius, link.bidirectional});
}

// Walks the tree from parent to child; an object switched off ends the walk there, so its children
// are left out too. `underBody` is passed by value, so a body affects its own object and those
// below it, not its siblings.
void CollectLive(NavGeometry& geometry, const engine::GameObject& object, std::uint32_t layers,
                 const SwitchedOn& switchedOn, bool underBody) {
  if (!switchedOn(object)) return;
  // Bodies are looked at before colliders so that one on this same object counts. A disabled body
  // does not.
  for (const physics::Rigidbody* body : object.GetComponents<physics::Rigidbody>()) underBody = underBody || body->enabled();
  for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
    // Being under a body is not enough to leave a collider out: one that cannot move still becomes
    // part of the mesh.
    if (!collider->enabled() || !Walked(*collider, layers) || (underBody && collider->CanMove())) continue;
    AddStaticCollider(geometry, *collider, [&] { return physics::PhysicsWorld::ShapeBoundsOf(*collider); });
  }
  for (const OffMeshLink* link : object.GetComponents<OffMeshLink>()) {
    if (link->enabled()) AddLink(geometry, *link);
  }
  for (const engine::GameObject* child : object.children()) CollectLive(geometry, *child, layers, switchedOn, underBody);
}

}  // namespace

NavGeometry CollectStaticGeometry(const engine::World& world, std::uint32_t layers) {
  NavGeometry geometry;
  for (engine::Collider* collider : world.FindObjectsOfType<engine::Collider>()) {
    if (!Walked(*collider, layers) || collider->attachedRigidbody()) continue;
    AddStaticCollider(geometry, *collider, [&] { return collider->bounds(); });
  }
  for (OffMeshLink* link : world.FindObjectsOfType<OffMeshLink>()) AddLink(geometry, *link);
  return geometry;
}

NavGeometry CollectStaticGeometry(const std::vector<engine::GameObject*>& roots, std::uint32_t layers,
                                  const SwitchedOn& switchedOn) {
  NavGeometry geometry;
  // Each root starts with no body above it, whatever the trees before it held.
  for (const engine::GameObject* root : roots) CollectLive(geometry, *root, layers, switchedOn, false);
  return geometry;
}

}  // namespace nav
