#pragma once
#include <vector>

#include "platform/nav/NavTileBake.h"

class dtNavMesh;

namespace nav {

struct BuildSettings;
struct NavGeometry;

// Voxelises the geometry tile by tile (Recast), on several threads, and joins the tiles into
// one Detour mesh with the geometry's jumps. Null, with the reason in the log, when no tile
// has anything to walk on.
dtNavMesh* BuildTiledMesh(const NavGeometry& geometry, const BuildSettings& settings);

// Every tile of the geometry that something reaches into, as a bake keeps it (a tile that
// fails to build is left out, and said in the log).
std::vector<NavTileBake::Tile> BakeTiles(const NavGeometry& geometry, const BuildSettings& settings);

// Of the tiles of the geometry that something reaches into, how many the loaded bakes hold.
struct BakeCoverage {
  int baked = 0;
  int tiles = 0;
};
BakeCoverage CoverageOfBake(const NavGeometry& geometry, const BuildSettings& settings);

}  // namespace nav
