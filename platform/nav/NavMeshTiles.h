#pragma once

class dtNavMesh;

namespace nav {

struct BuildSettings;
struct NavGeometry;

// Voxelises the geometry tile by tile (Recast), on several threads, and joins the tiles into
// one Detour mesh with the geometry's jumps. Null, with the reason in the log, when no tile
// has anything to walk on.
dtNavMesh* BuildTiledMesh(const NavGeometry& geometry, const BuildSettings& settings);

}  // namespace nav
