/*
 * Generates the vertices and triangle indices of the unit shapes in code, with no model file
 * behind them. A shape function adds vertices to a MeshWriter, passes the returned indices back to
 * it as quads or triangles, and takes the finished mesh out. Spheres and capsules share one route,
 * in which Latitudes lists rings from pole to pole and Lathe joins neighbouring rings into bands.
 * Boxes, cylinders and planes place their corners directly and don't share vertices between faces
 * that need different normals.
 */
#include "platform/engine/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {


struct Tessellation {
  int segments;  // around the Y axis
  int sphereRings;
  // Must be even, because Capsule halves it: with 7, the integer half is 3 and the caps would meet
  // above the equator.
  int capsuleRings;  // half of them on each cap
};

constexpr Tessellation full{16, 10, 8};
constexpr Tessellation low{8, 6, 4};
constexpr Tessellation minimal{4, 3, 2};

class MeshWriter {
 public:
  // The normal may have any length but zero, which cannot be normalised. The returned index is
  // what Triangle and Quad expect.
  std::uint32_t Vertex(Vector3 position, Vector3 normal) {
    MeshVertex vertex;
    vertex.position = position;
    vertex.normal = glm::normalize(normal);
    mesh.vertices.push_back(vertex);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }

  // Orders the corners so the face points the way its normals do; slivers at the poles of
  // a sphere, where two corners meet, are left out.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    const Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::length(face) < 1e-7f) return;
    // Callers may therefore list corners in either direction; only a and b, c's own copies change.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }

  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Splits along the diagonal from a to c, so the corners must follow the outline. Where two
    // neighbouring corners meet at a pole, one half is dropped and the other still closes the
    // surface.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  MeshData Finish() { return std::move(mesh); }

 private:
  MeshData mesh;
};

Vector3 Around(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

float SegmentAngle(int j, int segments) {
  return 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
}

MeshData Box() {
  MeshWriter writer;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {1.0f, -1.0f}) {
      const Vector3 normal = axes[axis] * side;
      // The two other axes span the face: for axis 1 (Y), u lies along Z and v along X. Four
      // vertices per face, 24 in all, keep the normals flat.
      const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
      const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
      const Vector3 center = normal * 0.5f;
      writer.Quad(writer.Vertex(center - u - v, normal), writer.Vertex(center + u - v, normal),
                  writer.Vertex(center + u + v, normal), writer.Vertex(center - u + v, normal));
    }
  }
  return writer.Finish();
}

// Rings of latitude from the top pole down, joined into bands. Each ring is a point on the
// unit half-circle (radius, height) and a vertical offset of its centre.
struct Ring {
  float radius;
  float height;
  float offset;
};

MeshData Lathe(const std::vector<Ring>& rings, int segments) {
  MeshWriter writer;
  std::vector<std::uint32_t> previous;
  for (const Ring& ring : rings) {
    std::vector<std::uint32_t> current;
    // The last vertex repeats the first one's position, so a ring has segments + 1 vertices and
    // the bands can use j + 1 without wrapping round.
    for (int j = 0; j <= segments; ++j) {
      const Vector3 normal = Around(SegmentAngle(j, segments), ring.radius, ring.height);
      // Radius and height are a sine and cosine of one angle, so the normal has length 1 and half
      // of it lies on a sphere of radius 0.5. The offset moves the position but not the normal.
      current.push_back(writer.Vertex(normal * 0.5f + Vector3(0, ring.offset, 0), normal));
    }
    if (!previous.empty()) {
      for (int j = 0; j < segments; ++j) writer.Quad(previous[j], previous[j + 1], current[j + 1], current[j]);
    }
    previous = std::move(current);
  }
  return writer.Finish();
}

std::vector<Ring> Latitudes(int count, int from, int to, float offset) {
  std::vector<Ring> rings;
  for (int i = from; i <= to; ++i) {
    // Angle from the top pole: with count 8, i = 4 gives a quarter turn, radius 1 and height 0,
    // the equator. Both from and to are included.
    const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
    rings.push_back({std::sin(theta), std::cos(theta), offset});
  }
  return rings;
}

MeshData Sphere(const Tessellation& t) { return Lathe(Latitudes(t.sphereRings, 0, t.sphereRings, 0.0f), t.segments); }

MeshData Capsule(const Tessellation& t) {
  // The top cap ends on the equator at +0.5, the bottom cap starts there at −0.5, and the
  // band between the two equators is the straight side.
  std::vector<Ring> rings = Latitudes(t.capsuleRings, 0, t.capsuleRings / 2, 0.5f);
  const std::vector<Ring> bottom = Latitudes(t.capsuleRings, t.capsuleRings / 2, t.capsuleRings, -0.5f);
  rings.insert(rings.end(), bottom.begin(), bottom.end());
  return Lathe(rings, t.segments);
}

MeshData Cylinder(const Tessellation& t) {
  const int segments = t.segments;
  MeshWriter writer;
  for (int j = 0; j < segments; ++j) {
    const Vector3 n0 = Around(SegmentAngle(j, segments), 1.0f, 0.0f);
    const Vector3 n1 = Around(SegmentAngle(j + 1, segments), 1.0f, 0.0f);
    const Vector3 down(0, -1, 0), up(0, 1, 0);
    // Neighbouring segments repeat the shared edge with equal normals, so the side still shades
    // smoothly.
    writer.Quad(writer.Vertex(n0 * 0.5f + down, n0), writer.Vertex(n1 * 0.5f + down, n1),
                writer.Vertex(n1 * 0.5f + up, n1), writer.Vertex(n0 * 0.5f + up, n0));
  }
  // The caps get their own rim vertices, since their normals point along Y while the side's point
  // outwards.
  for (const float y : {1.0f, -1.0f}) {
    const Vector3 normal(0, y, 0);
    const std::uint32_t center = writer.Vertex(normal, normal);
    std::vector<std::uint32_t> rim;
    for (int j = 0; j <= segments; ++j) {
      rim.push_back(writer.Vertex(Around(SegmentAngle(j, segments), 0.5f, y), normal));
    }
    for (int j = 0; j < segments; ++j) writer.Triangle(center, rim[j], rim[j + 1]);
  }
  return writer.Finish();
}

MeshData Plane() {
  MeshWriter writer;
  const Vector3 up(0, 1, 0);
  writer.Quad(writer.Vertex({-5, 0, -5}, up), writer.Vertex({5, 0, -5}, up), writer.Vertex({5, 0, 5}, up),
              writer.Vertex({-5, 0, 5}, up));
  return writer.Finish();
}

}  // namespace

MeshData BuildPrimitiveMesh(Primitive primitive, MeshDetail detail) {
  const Tessellation& t = detail == MeshDetail::Full ? full : detail == MeshDetail::Low ? low : minimal;
  switch (primitive) {
    case Primitive::Box:
      return Box();
    case Primitive::Sphere:
      return Sphere(t);
    case Primitive::Capsule:
      return Capsule(t);
    case Primitive::Cylinder:
      return Cylinder(t);
    case Primitive::Plane:
      return Plane();
  }
  // Reached only by a value that matches no case above.
  return Box();
}

}  // namespace engine
