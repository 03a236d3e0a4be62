/*
 * Builds primitives at the detail levels listed in one table and checks each mesh against the
 * ideal shape. Vertices go through a distance function that returns zero on the surface, then
 * triangles are checked for winding against their vertex normals. For closed shapes, the directed
 * edges of all triangles are collected by position and matched with their opposites, which reveals
 * holes and flipped faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/engine/PrimitiveMesh.h"

using engine::Primitive;
using engine::Vector3;
using engine::MeshData;

namespace {

using Point = std::tuple<long, long, long>;

// Rounds to steps of 1e-4, so 0.5 becomes 5000. Vertices that share a corner but carry different
// normals then give the same map key.
Point Quantized(Vector3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// How far a vertex lies off the primitive's surface.
float OffSurface(Primitive primitive, Vector3 p) {
  switch (primitive) {
    case Primitive::Sphere:
      return std::abs(glm::length(p) - 0.5f);
    case Primitive::Capsule:
      // Clamping y picks the nearest point of the axis segment: the tip (0, 1, 0) is measured from
      // (0, 0.5, 0), is 0.5 away and so gives 0.
      return std::abs(glm::distance(p, Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0)) - 0.5f);
    case Primitive::Cylinder: {
      const float radial = std::hypot(p.x, p.z);
      // At the caps any radius up to 0.5 is on the surface, so a cap's centre gives 0; elsewhere
      // the vertex must lie on the wall.
      return std::abs(p.y) > 0.9999f ? std::max(0.0f, radial - 0.5f)
                                     : std::abs(radial - 0.5f) + std::max(0.0f, std::abs(p.y) - 1.0f);
    }
    case Primitive::Plane:
      return std::abs(p.y) + std::max(0.0f, std::max(std::abs(p.x), std::abs(p.z)) - 5.0f);
    case Primitive::Box: {
      const Vector3 a = glm::abs(p);
      return std::abs(std::max({a.x, a.y, a.z}) - 0.5f);
    }
  }
  // Far above the 1e-5 tolerance, so a primitive without a case here fails the test.
  return 1.0f;
}

}  // namespace

TEST(PrimitiveMesh, EachPrimitiveHasItsSizeUnitNormalsAndOutwardClockwiseFaces) {
  using engine::MeshDetail;
  struct Case {
    Primitive primitive;
    MeshDetail detail;
    size_t vertices;
    size_t indices;
    bool closed;
  };
  // A box has 6 faces of 4 vertices, 24 in all, because corners are not shared between faces with
  // different normals; 2 triangles a face make 36 indices.
  const Case cases[] = {
      {Primitive::Box, MeshDetail::Full, 24, 36, true},         {Primitive::Box, MeshDetail::Minimal, 24, 36, true},
      {Primitive::Sphere, MeshDetail::Full, 187, 864, true},    {Primitive::Sphere, MeshDetail::Low, 63, 240, true},
      {Primitive::Sphere, MeshDetail::Minimal, 20, 48, true},   {Primitive::Capsule, MeshDetail::Full, 170, 768, true},
      {Primitive::Capsule, MeshDetail::Low, 54, 192, true},     {Primitive::Capsule, MeshDetail::Minimal, 20, 48, true},
      {Primitive::Cylinder, MeshDetail::Full, 100, 192, true},  {Primitive::Cylinder, MeshDetail::Low, 52, 96, true},
      {Primitive::Cylinder, MeshDetail::Minimal, 28, 48, true}, {Primitive::Plane, MeshDetail::Full, 4, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::NameOf(c.primitive)) + " detail " + std::to_string(static_cast<int>(c.detail)));
    const MeshData mesh = engine::BuildPrimitiveMesh(c.primitive, c.detail);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    ASSERT_EQ(mesh.indices.size(), c.indices);
    for (const engine::MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
      EXPECT_LT(OffSurface(c.primitive, v.position), 1e-5f)
          << v.position.x << " " << v.position.y << " " << v.position.z;
    }
    // Outward (b − a) × (c − a) is clockwise on screen in the engine's left-handed world.
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const engine::MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const engine::MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const engine::MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
      // Strictly greater than zero, so a triangle without area, whose cross product is zero, fails
      // as well.
      EXPECT_GT(glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal + b.normal + d.normal),
                0.0f);
      ++edges[{Quantized(a.position), Quantized(b.position)}];
      ++edges[{Quantized(b.position), Quantized(d.position)}];
      ++edges[{Quantized(d.position), Quantized(a.position)}];
    }
    // The plane has a border, whose edges belong to one triangle only.
    if (!c.closed) continue;
    // A closed surface wound one way throughout meets every edge once in each direction.
    for (const auto& [edge, count] : edges) {
      const auto opposite = edges.find({edge.second, edge.first});
      EXPECT_TRUE(opposite != edges.end() && opposite->second == count) << "an open or flipped edge";
    }
  }
}
