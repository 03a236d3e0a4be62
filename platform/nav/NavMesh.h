#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace nav {

struct NavGeometry;

// What the walkable surface is cut for: the agents' size and reach, and the grid it is
// measured on.
struct BuildSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  // The highest step an agent walks up (kerbs, stairs), in metres.
  float maxClimb = 0.4f;
  // The steepest slope an agent walks, in degrees.
  float maxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Side of a tile in cells; tiles are built in parallel.
  int tileSize = 96;
};

enum class PathResult {
  Complete,  // reaches the destination
  Partial,   // ends at the reachable point nearest the destination
  None,      // the start or the destination is off the mesh
};

// A navigation mesh (Detour) and the queries on it. Built from world geometry by Recast, tile
// by tile.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null, with the reason in the log, when nothing in the geometry can be walked on.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const BuildSettings& settings);

  // The nearest point of the surface within `reach` (half extents of a box round `point`).
  std::optional<engine::Vector3> NearestPoint(const engine::Vector3& point, const engine::Vector3& reach) const;
  // The corners of the shortest way from `from` to `to`, both ends included.
  PathResult FindPath(const engine::Vector3& from, const engine::Vector3& to, std::vector<engine::Vector3>& corners);
  // Walks the surface in a straight line from `from` towards `to`: the point where an edge of
  // the surface stops it, or `to` itself when nothing does.
  std::optional<engine::Vector3> Raycast(const engine::Vector3& from, const engine::Vector3& to);

  const BuildSettings& settings() const { return builtWith; }
  int tileCount() const;
  int polygonCount() const;
  dtNavMesh& detour() const { return *mesh; }
  dtNavMeshQuery& queries() const { return *query; }

  // How far from a point an agent or a destination is looked for on the surface.
  engine::Vector3 SearchReach() const;

 private:
  NavMesh() = default;

  BuildSettings builtWith;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
};

}  // namespace nav
