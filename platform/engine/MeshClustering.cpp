/*
 * Thins a mesh by snapping its vertices to a uniform grid in two passes. The first sums the
 * positions in each cell; the second merges vertices that share both cell and look, puts each
 * merged vertex at its cell's average and sums the normals. The triangles are then rewired to the
 * merged vertices.
 */
#include "platform/engine/MeshClustering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

namespace engine {
namespace {

using Cell = std::tuple<int, int, int>;

Cell CellOf(const Vector3& position, float cell) {
  return {static_cast<int>(std::floor(position.x / cell)), static_cast<int>(std::floor(position.y / cell)),
          static_cast<int>(std::floor(position.z / cell))};
}

// The facing, to a third of a right angle or so, and the colour, to a 256th.
std::tuple<int, int, int, std::uint32_t, int> LookOf(const MeshVertex& vertex) {
  const auto step = [](float value, float steps) { return static_cast<int>(std::lround(value * steps)); };
  const Vector3 n = glm::length(vertex.normal) > 1e-6f ? glm::normalize(vertex.normal) : Vector3(0.0f);
  const auto byte = [](float c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  const std::uint32_t colour =
      byte(vertex.color.r) << 24 | byte(vertex.color.g) << 16 | byte(vertex.color.b) << 8 | byte(vertex.color.a);
  return {step(n.x, 2.0f), step(n.y, 2.0f), step(n.z, 2.0f), colour, step(vertex.tint, 255.0f)};
}

}  // namespace

MeshData ClusterVertices(const MeshData& mesh, float cell) {
  MeshData coarse;
  // Written as a negation so that a NaN cell size also returns the mesh unchanged.
  if (!(cell > 0.0f)) return mesh;
  // Each cell's corners meet at their average.
  std::map<Cell, std::pair<Vector3, int>> cells;
  std::vector<Cell> cellOf(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    cellOf[i] = CellOf(mesh.vertices[i].position, cell);
    auto& [sum, count] = cells[cellOf[i]];
    sum += mesh.vertices[i].position;
    ++count;
  }
  std::map<std::tuple<Cell, std::tuple<int, int, int, std::uint32_t, int>>, std::uint32_t> clusters;
  std::vector<std::uint32_t> clusterOf(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const MeshVertex& vertex = mesh.vertices[i];
    const auto key = std::make_tuple(cellOf[i], LookOf(vertex));
    const auto [found, added] = clusters.try_emplace(key, static_cast<std::uint32_t>(coarse.vertices.size()));
    if (added) {
      // The average is taken over the whole cell, not the cluster, so clusters that differ only in
      // look share one position and no gap opens between them.
      const auto& [sum, count] = cells[cellOf[i]];
      MeshVertex merged = vertex;
      merged.position = sum / static_cast<float>(count);
      merged.normal = Vector3(0.0f);
      coarse.vertices.push_back(merged);
    }
    coarse.vertices[found->second].normal += vertex.normal;
    clusterOf[i] = found->second;
  }
  for (MeshVertex& vertex : coarse.vertices) {
    if (glm::length(vertex.normal) > 1e-6f) vertex.normal = glm::normalize(vertex.normal);
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Cells are compared, not clusters: two clusters of one cell share a position, so a triangle
    // between them would have no area.
    if (cellOf[a] == cellOf[b] || cellOf[b] == cellOf[c] || cellOf[a] == cellOf[c]) continue;
    coarse.indices.insert(coarse.indices.end(), {clusterOf[a], clusterOf[b], clusterOf[c]});
  }
  return coarse;
}

}  // namespace engine
