/*
 * Owns a Detour mesh with its query object and answers nearest-point, route and ray questions on
 * the walkable surface. Build hands out an instance only when both parts are ready, which is why
 * the other methods use them unchecked. Routes and rays first snap their starting point to a
 * polygon within SearchReach, since Detour searches begin at a polygon reference, and then turn
 * the polygons found back into points.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>

#include "platform/nav/NavMeshTiles.h"

namespace nav {
namespace {

constexpr int maxSearchNodes = 4096;
constexpr int maxPathPolygons = 512;
constexpr int maxCorners = 256;

// Built once on first use and shared by the queries here; Detour's default filter gives every area
// the same cost.
const dtQueryFilter& WalkFilter() {
  static const dtQueryFilter filter;
  return filter;
}

}  // namespace

NavMesh::~NavMesh() {
  // The query refers to the mesh, so it goes first. Detour's free functions accept null, which
  // lets a half-built object be destroyed too.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const BuildSettings& settings) {
  // Held by the pointer from the start, so each early return below frees whatever was already
  // made.
  std::unique_ptr<NavMesh> built(new NavMesh());
  built->builtWith = settings;
  built->mesh = BuildTiledMesh(geometry, settings);
  if (!built->mesh) return nullptr;
  built->query = dtAllocNavMeshQuery();
  if (!built->query || dtStatusFailed(built->query->init(built->mesh, maxSearchNodes))) return nullptr;
  return built;
}

engine::Vector3 NavMesh::SearchReach() const {
  // These are half extents, reaching this far to either side: a radius of 0.4 and a height of 1.8
  // give 1.6, 1.8 and 1.6.
  return {builtWith.agentRadius * 4.0f, builtWith.agentHeight, builtWith.agentRadius * 4.0f};
}

std::optional<engine::Vector3> NavMesh::NearestPoint(const engine::Vector3& point, const engine::Vector3& reach) const {
  dtPolyRef ref = 0;
  engine::Vector3 nearest;
  // Detour can succeed and still find nothing in the box, leaving the reference at 0, so both are
  // tested.
  if (dtStatusFailed(query->findNearestPoly(&point.x, &reach.x, &WalkFilter(), &ref, &nearest.x)) || !ref) {
    return std::nullopt;
  }
  return nearest;
}

PathResult NavMesh::FindPath(const engine::Vector3& from, const engine::Vector3& to,
                             std::vector<engine::Vector3>& corners) {
  corners.clear();
  const engine::Vector3 reach = SearchReach();
  dtPolyRef startRef = 0, endRef = 0;
  engine::Vector3 start, end;
  query->findNearestPoly(&from.x, &reach.x, &WalkFilter(), &startRef, &start.x);
  query->findNearestPoly(&to.x, &reach.x, &WalkFilter(), &endRef, &end.x);
  if (!startRef || !endRef) return PathResult::None;

  std::array<dtPolyRef, maxPathPolygons> polygons;
  int polygonCount = 0;
  const dtStatus status = query->findPath(startRef, endRef, &start.x, &end.x, &WalkFilter(), polygons.data(),
                                          &polygonCount, maxPathPolygons);
  if (dtStatusFailed(status) || polygonCount == 0) return PathResult::None;
  // When the goal cannot be reached, Detour returns the way to the polygon it got closest with, so
  // the last polygon tells the two cases apart.
  const bool reached = polygons[static_cast<size_t>(polygonCount - 1)] == endRef;
  if (!reached) {
    // Head for the nearest point of the last polygon that can be reached.
    query->closestPointOnPoly(polygons[static_cast<size_t>(polygonCount - 1)], &end.x, &end.x, nullptr);
  }
  std::array<engine::Vector3, maxCorners> points;
  int pointCount = 0;
  // Pulls the chain of polygons tight into corner points, start and end included, up to
  // maxCorners.
  query->findStraightPath(&start.x, &end.x, polygons.data(), polygonCount, &points[0].x, nullptr, nullptr, &pointCount,
                          maxCorners);
  corners.assign(points.begin(), points.begin() + pointCount);
  return reached && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? PathResult::Complete : PathResult::Partial;
}

// Gives the point where a straight walk stops at the mesh's edge, or the goal itself when nothing
// blocks it. Empty means that no surface lies near the start or the query failed.
std::optional<engine::Vector3> NavMesh::Raycast(const engine::Vector3& from, const engine::Vector3& to) {
  const engine::Vector3 reach = SearchReach();
  dtPolyRef startRef = 0;
  engine::Vector3 start;
  query->findNearestPoly(&from.x, &reach.x, &WalkFilter(), &startRef, &start.x);
  if (!startRef) return std::nullopt;
  float t = 0.0f;
  engine::Vector3 normal;
  std::array<dtPolyRef, maxPathPolygons> visited;
  int visitedCount = 0;
  if (dtStatusFailed(query->raycast(startRef, &start.x, &to.x, &WalkFilter(), &t, &normal.x, visited.data(),
                                    &visitedCount, maxPathPolygons))) {
    return std::nullopt;
  }
  // Detour reports a huge t when the ray meets no wall, and the goal is then returned as given,
  // without being snapped to the surface.
  if (t > 1.0f) return to;
  engine::Vector3 stop = start + (to - start) * t;
  // The ray runs in the plane; the surface's height where it stopped comes from its polygon.
  if (visitedCount > 0) {
    // The interpolated height stays in use if the polygon cannot supply one.
    float height = stop.y;
    if (dtStatusSucceed(query->getPolyHeight(visited[static_cast<size_t>(visitedCount - 1)], &stop.x, &height))) {
      stop.y = height;
    }
  }
  return stop;
}

int NavMesh::tileCount() const {
  int count = 0;
  // The const reference selects Detour's public getTile; the overload for a non-const mesh is
  // private.
  const dtNavMesh& navMesh = *mesh;
  for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
    // The tile array has its full size from the start, and a slot without a header holds no tile.
    if (const dtMeshTile* tile = navMesh.getTile(i); tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh& navMesh = *mesh;
  for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
    // Polygon counts come from the tile headers and include the ones Detour adds for off-mesh
    // links.
    if (const dtMeshTile* tile = navMesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace nav
