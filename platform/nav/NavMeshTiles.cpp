/*
 * Cuts a scene's triangles into a grid of square tiles, turns each into Detour data and joins them
 * into one mesh, writes them out for a bake, or counts how many a loaded bake covers. All three
 * jobs go through one TileBuilder, whose InputsOf and KeyOf give a tile the same key at bake time
 * and at load. A tile's data is looked for in the bakes, then in the cache, and voxelised when
 * neither has it. Threads share the builder read-only and write to their own result slots; logging
 * and joining wait until they are done.
 */
#include "platform/nav/NavMeshTiles.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTileBake.h"
#include "platform/nav/NavTileCache.h"

namespace nav {
namespace {

// Polygon flags: what a query filter may include or leave out.
constexpr unsigned short walkFlag = 1;
// Flags are bits a query filter can mask one by one, so a filter that leaves out 2 keeps agents on
// the ground and off the jumps.
constexpr unsigned short jumpFlag = 2;
constexpr unsigned char groundArea = 0;
constexpr unsigned char jumpArea = 1;
// Counts the calling thread, which builds tiles too.
constexpr int maxBuildThreads = 8;

// Recast's objects must go back through its own free functions. With these deleters each early
// return in Voxelise releases what was made so far.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast reports its failures through its context; the first one is kept for the log.
class BuildContext : public rcContext {
 public:
  // The base is told to log, since doLog is not reached otherwise; its timers are turned off.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError = message;
  }
};

// The jumps in the form the tile builder reads them.
struct Links {
  // Fills parallel arrays, one entry per jump but six floats in ends: jump 2 has its start at
  // ends[12] and its end at ends[15].
  explicit Links(const NavGeometry& geometry) {
    for (size_t i = 0; i < geometry.links.size(); ++i) {
      const NavGeometry::Link& link = geometry.links[i];
      ends.insert(ends.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
      radii.push_back(link.radius);
      flags.push_back(jumpFlag);
      areas.push_back(jumpArea);
      directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
      // The index travels into the mesh as the connection's user id, which leads back to the entry
      // in geometry.links.
      ids.push_back(static_cast<unsigned int>(i));
    }
  }
  std::vector<float> ends;
  std::vector<float> radii;
  std::vector<unsigned short> flags;
  std::vector<unsigned char> areas;
  std::vector<unsigned char> directions;
  std::vector<unsigned int> ids;
};

// Fixed once constructed: the public methods are const, so the build threads can share one without
// a lock. It keeps references to the geometry and the settings, which must outlive it.
class TileBuilder {
 public:
  TileBuilder(const NavGeometry& geometry, const BuildSettings& settings)
      : geometry(geometry), settings(settings), links(geometry) {
    base.cs = settings.cellSize;
    base.ch = settings.cellHeight;
    base.walkableSlopeAngle = settings.maxSlope;
    // Rounding goes against the agent, height and radius up and climb down, so that voxels do not
    // let it through where it would not fit. With cells of 0.25, a height of 1.7 becomes 7 cells,
    // a climb of 0.4 becomes 1 and a radius of 0.4 becomes 2.
    base.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / base.ch));
    base.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / base.ch));
    base.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / base.cs));
    base.maxEdgeLen = static_cast<int>(12.0f / base.cs);
    base.maxSimplificationError = 1.3f;
    // Counted in cells: a region under 64 of them that does not reach the tile's border is
    // dropped.
    base.minRegionArea = 8 * 8;
    base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    base.tileSize = settings.tileSize;
    // Erosion eats walkableRadius cells inwards from the edge of what was voxelised, so each tile
    // is built with a margin that takes this loss, plus 3 cells to spare. A radius of 2 gives a
    // border of 5, and a tile of 64 cells is voxelised as 74 by 74.
    base.borderSize = base.walkableRadius + 3;
    base.width = base.tileSize + base.borderSize * 2;
    base.height = base.width;
    base.detailSampleDist = base.cs * 6.0f;
    base.detailSampleMaxError = base.ch;
    // Reads three floats from the address of x, so the vector's x, y and z must lie next to each
    // other in that order.
    rcVcopy(base.bmin, &geometry.bounds.min.x);
    rcVcopy(base.bmax, &geometry.bounds.max.x);

    tileWidth = static_cast<float>(base.tileSize) * base.cs;
    // Rounded up so the last, partly filled tile is counted: with 64 cells of 0.25 a tile is 16
    // wide, and a scene 40 wide gets 3 columns. A scene with no width still gets one.
    columns = std::max(1, static_cast<int>(std::ceil((base.bmax[0] - base.bmin[0]) / tileWidth)));
    rows = std::max(1, static_cast<int>(std::ceil((base.bmax[2] - base.bmin[2]) / tileWidth)));

    // Zero is also Recast's area for what cannot be walked on. The marking below changes just the
    // triangles within the slope limit; steeper ones stay 0 and are still voxelised, as obstacles.
    areas.assign(static_cast<size_t>(geometry.triangleCount()), groundArea);
    BuildContext context;
    rcMarkWalkableTriangles(&context, base.walkableSlopeAngle, geometry.vertices.data(), geometry.vertexCount(),
                            geometry.triangles.data(), geometry.triangleCount(), areas.data());
    triangleBoxes.reserve(static_cast<size_t>(geometry.triangleCount()));
    for (int t = 0; t < geometry.triangleCount(); ++t) {
      // Starts inside out, so the first corner sets all four sides. Height is left out because a
      // tile spans the scene's whole height.
      Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
      for (int k = 0; k < 3; ++k) {
        const float* v =
            &geometry.vertices[static_cast<size_t>(geometry.triangles[static_cast<size_t>(t * 3 + k)]) * 3];
        box = {std::min(box.minX, v[0]), std::min(box.minZ, v[2]), std::max(box.maxX, v[0]), std::max(box.maxZ, v[2])};
      }
      triangleBoxes.push_back(box);
    }
  }

  int tileCount() const { return columns * rows; }
  float width() const { return tileWidth; }

  // Owns nothing by itself: the data comes from Detour's allocator, and whoever receives the tile
  // must dtFree it or hand it to a mesh. Null data means nothing to walk on, or a failure when the
  // error text is set.
  struct Tile {
    unsigned char* data = nullptr;
    int size = 0;
  };

  // What a tile is built from: its voxel settings (its box with the border round it) and the
  // triangles that reach into it, none when nothing does.
  struct Inputs {
    rcConfig config;
    int tx = 0, ty = 0;
    // The tile's own box without the border, which the finished data is placed by, so that
    // neighbouring tiles meet edge to edge.
    float tileMin[3], tileMax[3];
    // Three corner indices into the geometry's vertices per triangle, against one entry per
    // triangle in areas.
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
  };

  Inputs InputsOf(int index) const {
    Inputs in;
    // Tiles are numbered row by row along x: with 3 columns, index 7 is tx 1, ty 2.
    in.tx = index % columns;
    in.ty = index / columns;
    rcConfig& config = in.config;
    config = base;
    config.bmin[0] = base.bmin[0] + static_cast<float>(in.tx) * tileWidth;
    config.bmin[2] = base.bmin[2] + static_cast<float>(in.ty) * tileWidth;
    config.bmax[0] = config.bmin[0] + tileWidth;
    config.bmax[2] = config.bmin[2] + tileWidth;
    // Taken before the border widens the config's box below.
    rcVcopy(in.tileMin, config.bmin);
    rcVcopy(in.tileMax, config.bmax);
    const float border = static_cast<float>(config.borderSize) * config.cs;
    config.bmin[0] -= border;
    config.bmin[2] -= border;
    config.bmax[0] += border;
    config.bmax[2] += border;

    for (size_t t = 0; t < triangleBoxes.size(); ++t) {
      const Box& box = triangleBoxes[t];
      // Compared with the widened box: a wall just outside the tile must still erode the floor
      // inside it, or the tile would not match its neighbour at the seam. Touching counts as
      // reaching in.
      if (box.maxX < config.bmin[0] || box.minX > config.bmax[0] || box.maxZ < config.bmin[2] ||
          box.minZ > config.bmax[2]) {
        continue;
      }
      in.triangles.insert(in.triangles.end(), &geometry.triangles[t * 3], &geometry.triangles[t * 3] + 3);
      in.areas.push_back(areas[t]);
    }
    return in;
  }

  // The tile's Detour data, or none when nothing in it can be walked on: from a bake, from the
  // tiles built before, or voxelised now.
  Tile Build(int index, std::string& error) const {
    const Inputs in = InputsOf(index);
    if (in.triangles.empty()) return {};
    // Error must be empty on entry, because BuildFrom takes an empty one to mean success.
    return BuildFrom(in, KeyOf(in), error);
  }

  // The tile as a bake keeps it; nullopt when nothing reaches into it.
  std::optional<NavTileBake::Tile> Baked(int index, std::string& error) const {
    const Inputs in = InputsOf(index);
    if (in.triangles.empty()) return std::nullopt;
    TileKey key = KeyOf(in);
    // The fingerprint is taken here because the key is moved away on the next line.
    NavTileBake::Tile baked{key.Fingerprint(), {}};
    const Tile tile = BuildFrom(in, std::move(key), error);
    // A tile with nothing to walk on is kept with empty data, so that a load finds it and does not
    // voxelise it again to learn the same.
    baked.data.assign(tile.data, tile.data + tile.size);
    dtFree(tile.data);
    return baked;
  }

  // Whether a loaded bake holds the tile; nullopt when nothing reaches into it.
  std::optional<bool> InBake(int index) const {
    const Inputs in = InputsOf(index);
    if (in.triangles.empty()) return std::nullopt;
    // Looks up the fingerprint without building anything. A tile held with empty data counts as
    // held, since Find then returns a pointer to an empty vector and not null.
    return NavTileBake::Shared().Find(KeyOf(in)) != nullptr;
  }

  dtNavMeshParams MeshParams(int mostPolygons) const {
    dtNavMeshParams params{};
    rcVcopy(params.orig, base.bmin);
    params.tileWidth = tileWidth;
    params.tileHeight = tileWidth;
    // Detour numbers tiles by their grid cell, so there is room for every cell.
    params.maxTiles = tileCount();
    // Must cover the fullest tile, or Detour refuses to add it. With its default 32-bit references
    // Detour packs tile, polygon and salt numbers into one value, so a needlessly large limit can
    // make init fail.
    params.maxPolys = std::max(1, mostPolygons);
    return params;
  }

 private:
  struct Box {
    float minX, minZ, maxX, maxZ;
  };

  // Everything the tile's data comes from: the voxel settings and the tile's box (the config),
  // its place in the grid, the agent, the corners and walkability of its triangles, the jumps.
  TileKey KeyOf(const Inputs& in) const {
    TileKey key;
    // The config holds the tile's box, which is laid out from the scene's lowest corner and spans
    // its full height. Geometry that moves that corner or changes the height range therefore
    // changes every tile's key.
    key.Add(in.config);
    key.Add(in.tx);
    key.Add(in.ty);
    key.Add(settings.agentHeight);
    key.Add(settings.agentRadius);
    key.Add(settings.maxClimb);
    // Positions go in, not indices, so vertices added elsewhere in the scene leave this key alone.
    // The order of the triangles does count.
    for (const int corner : in.triangles) key.Add(&geometry.vertices[static_cast<size_t>(corner) * 3], 3);
    key.Add(in.areas.data(), in.areas.size());
    // Every jump goes in, not just those near the tile, as Voxelise hands them all to Detour;
    // editing one jump changes the key of each tile.
    key.Add(links.ends.data(), links.ends.size());
    key.Add(links.radii.data(), links.radii.size());
    key.Add(links.directions.data(), links.directions.size());
    return key;
  }

  // Runs Recast's chain, each stage fed by the one before: heightfield, compact heightfield,
  // regions, contours, polygons, detail mesh, then Detour's data. An empty tile with no error
  // means there is nothing to walk on; a failure sets error, which keeps the result out of the
  // cache. The context is local, so threads do not mix their messages.
  Tile Voxelise(const Inputs& in, std::string& error) const {
    const rcConfig& config = in.config;
    BuildContext context;
    const auto failed = [&](const char* step) {
      error = std::string(step) + (context.firstError.empty() ? "" : ": " + context.firstError);
      return Tile{};
    };
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
      return failed("heightfield");
    }
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), geometry.vertexCount(), in.triangles.data(),
                              in.areas.data(), static_cast<int>(in.areas.size()), *solid, config.walkableClimb)) {
      return failed("rasterising");
    }
    // The order matters: this filter makes low obstacles such as kerbs walkable again and would
    // undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
      return failed("compact heightfield");
    }
    // The compact heightfield stands on its own from here, so this memory is given back before the
    // later stages allocate theirs, on each build thread.
    solid.reset();
    // Pulls the walkable area back from walls and drops by the agent's radius, so that its centre
    // can stand anywhere that is left. It has to come before the regions, which are made from what
    // remains.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return failed("erosion");
    // Layer partitioning: no distance field, and regions that fit tiles without long slivers.
    if (!rcBuildLayerRegions(&context, *compact, config.borderSize, config.minRegionArea)) {
      return failed("regions");
    }
    // The border's regions get no contours, and the border's offset is taken out of the vertices,
    // so they are relative to tileMin.
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
      return failed("contours");
    }
    // Not a failure: everything was too steep, too low or eroded away. The cache remembers it as
    // an empty tile.
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
      return failed("polygons");
    }
    if (polygons->npolys == 0) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
      return failed("detail mesh");
    }
    // Recast leaves the flags at 0, and Detour's default filter turns away a polygon without
    // flags, so nothing could be walked on without this.
    for (int i = 0; i < polygons->npolys; ++i) {
      polygons->flags[i] = walkFlag;
      polygons->areas[i] = groundArea;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Each tile is offered every jump, and Detour stores a jump in the tile its start lies in, so
    // none is stored twice. The far end is connected as tiles are added to the mesh.
    params.offMeshConVerts = links.ends.data();
    params.offMeshConRad = links.radii.data();
    params.offMeshConFlags = links.flags.data();
    params.offMeshConAreas = links.areas.data();
    params.offMeshConDir = links.directions.data();
    params.offMeshConUserID = links.ids.data();
    params.offMeshConCount = static_cast<int>(links.radii.size());
    // In world units here, unlike the cell counts in the config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = in.tx;
    params.tileY = in.ty;
    rcVcopy(params.bmin, in.tileMin);
    rcVcopy(params.bmax, in.tileMax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    Tile tile;
    // Detour does not report through the context, so this failure carries just the step's name.
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return failed("tile data");
    return tile;
  }

  // Tries the bakes, then the cache, then voxelises. The caller owns the result in all three
  // cases. The key is taken by value because it ends up inside the cache.
  Tile BuildFrom(const Inputs& in, TileKey key, std::string& error) const {
    if (const std::vector<std::uint8_t>* baked = NavTileBake::Shared().Find(key)) return Copy(*baked);
    if (std::optional<std::vector<std::uint8_t>> built = NavTileCache::Shared().Find(key)) return Copy(*built);
    Tile tile = Voxelise(in, error);
    // Stores empty tiles as well, but not failed ones, which are tried again at the next build.
    if (error.empty()) {
      NavTileCache::Shared().Store(std::move(key), tile.data ? std::vector<std::uint8_t>(tile.data, tile.data + tile.size)
                                                             : std::vector<std::uint8_t>());
    }
    return tile;
  }

  // The copy is made with dtAlloc because the mesh later releases its tiles with dtFree.
  static Tile Copy(const std::vector<std::uint8_t>& data) {
    if (data.empty()) return {};
    Tile tile{static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM)), static_cast<int>(data.size())};
    if (!tile.data) return Tile{};
    std::copy(data.begin(), data.end(), tile.data);
    return tile;
  }

  const NavGeometry& geometry;
  const BuildSettings& settings;
  Links links;
  rcConfig base{};
  float tileWidth = 0.0f;
  int columns = 1;
  int rows = 1;
  std::vector<unsigned char> areas;
  std::vector<Box> triangleBoxes;
};

// Tile data starts with its header. The count includes the jumps stored in the tile, each being a
// polygon to Detour, so the limit drawn from it has room for them.
int PolygonsIn(const unsigned char* data) { return reinterpret_cast<const dtMeshHeader*>(data)->polyCount; }

// Calls `each(index)` for every tile index, spread over several threads.
template <class Each>
void ForEachTile(int count, const Each& each) {
  // Threads draw the next index from one counter, so each index is handled once and a slow tile
  // does not hold up the rest. The callback runs on several threads at once and must not throw.
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next++; i < count; i = next++) each(i);
  };
  // Count must be at least 1, which tileCount ensures, or the clamp's bounds would cross. An
  // unknown core count of 0 becomes 1; 6 cores and 3 tiles give 3 threads, two of them helpers.
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(maxBuildThreads, count));
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  // The helpers use this function's locals by reference, so they must end before it returns;
  // joining also makes their results visible to the caller.
  for (std::thread& helper : helpers) helper.join();
}

// Called after the threads have joined, so the messages come from one thread and in tile order.
void LogFailures(const std::vector<std::string>& errors) {
  for (size_t i = 0; i < errors.size(); ++i) {
    if (!errors[i].empty()) engine::Log("Navigation: tile " + std::to_string(i) + " failed at " + errors[i]);
  }
}

}  // namespace

// The caller owns the mesh and releases it with dtFreeNavMesh. A tile that fails is logged and
// left out, and the others still make a mesh.
dtNavMesh* BuildTiledMesh(const NavGeometry& geometry, const BuildSettings& settings) {
  if (geometry.empty()) {
    engine::Log("Navigation: the scene has no static colliders to walk on");
    return nullptr;
  }
  const TileBuilder builder(geometry, settings);
  const int count = builder.tileCount();
  std::vector<TileBuilder::Tile> tiles(static_cast<size_t>(count));
  std::vector<std::string> errors(static_cast<size_t>(count));
  // Both vectors have their full size beforehand and each index touches its own slots, so no lock
  // is needed.
  ForEachTile(count, [&](int i) { tiles[static_cast<size_t>(i)] = builder.Build(i, errors[static_cast<size_t>(i)]); });
  LogFailures(errors);

  int tilesWithPolygons = 0, mostPolygons = 0;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i].data) continue;
    ++tilesWithPolygons;
    mostPolygons = std::max(mostPolygons, PolygonsIn(tiles[i].data));
  }
  // Until the mesh takes them over, the tile buffers belong to this function, and each early
  // return below has to release them. Null entries are harmless to dtFree.
  const auto freeTiles = [&] {
    for (TileBuilder::Tile& tile : tiles) dtFree(tile.data);
  };
  if (tilesWithPolygons == 0) {
    engine::Log("Navigation: nothing in the scene is wide, flat and clear enough to walk on");
    freeTiles();
    return nullptr;
  }
  const dtNavMeshParams params = builder.MeshParams(mostPolygons);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    engine::Log("Navigation: the mesh of " + std::to_string(count) + " tiles could not be made");
    dtFreeNavMesh(mesh);
    freeTiles();
    return nullptr;
  }
  for (TileBuilder::Tile& tile : tiles) {
    if (!tile.data) continue;
    // With this flag a tile that was added belongs to the mesh, which frees it; one that was
    // refused is still ours to free. Either way the pointer is then cleared, as the buffer is no
    // longer ours.
    if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(tile.data);
    tile.data = nullptr;
  }
  return mesh;
}

// Goes through the same lookups as a load, so tiles in a loaded bake or in the cache are copied
// instead of voxelised.
std::vector<NavTileBake::Tile> BakeTiles(const NavGeometry& geometry, const BuildSettings& settings) {
  if (geometry.empty()) return {};
  const TileBuilder builder(geometry, settings);
  const int count = builder.tileCount();
  std::vector<std::optional<NavTileBake::Tile>> baked(static_cast<size_t>(count));
  std::vector<std::string> errors(static_cast<size_t>(count));
  ForEachTile(count, [&](int i) { baked[static_cast<size_t>(i)] = builder.Baked(i, errors[static_cast<size_t>(i)]); });
  LogFailures(errors);
  std::vector<NavTileBake::Tile> tiles;
  for (size_t i = 0; i < baked.size(); ++i) {
    // A tile that failed is left to be built (and to fail, saying why) at load.
    if (baked[i] && errors[i].empty()) tiles.push_back(std::move(*baked[i]));
  }
  return tiles;
}

// Computes keys and looks them up on the calling thread, without voxelising. For 12 grid cells of
// which 9 are reached into and 7 found, it gives tiles 9 and baked 7.
BakeCoverage CoverageOfBake(const NavGeometry& geometry, const BuildSettings& settings) {
  BakeCoverage coverage;
  if (geometry.empty()) return coverage;
  const TileBuilder builder(geometry, settings);
  for (int i = 0; i < builder.tileCount(); ++i) {
    const std::optional<bool> inBake = builder.InBake(i);
    if (!inBake) continue;
    ++coverage.tiles;
    if (*inBake) ++coverage.baked;
  }
  return coverage;
}

}  // namespace nav
