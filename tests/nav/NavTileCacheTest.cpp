// Navigation meshes built one after another from geometry that differs in one place: the tiles
// kept from the earlier builds serve only where nothing changed.
#include "platform/nav/NavTileCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace {

using engine::Vector3;

// A 40 m square of ground with a tall post in a corner (so that the bounds never change), and
// a wall across the middle when asked.
nav::NavGeometry Square(bool wall) {
  nav::NavGeometry geometry;
  const engine::Matrix4 none(1.0f);
  geometry.AddBox(none, {0, -0.5f, 0}, {40, 1, 40});
  geometry.AddBox(none, {19, 2, 19}, {1, 4, 1});
  if (wall) geometry.AddBox(none, {0, 1, 0}, {1, 2, 16});
  return geometry;
}

size_t CornersAcross(const nav::NavGeometry& geometry) {
  const std::unique_ptr<nav::NavMesh> mesh = nav::NavMesh::Build(geometry, nav::BuildSettings{});
  if (!mesh) return 0;
  std::vector<Vector3> corners;
  EXPECT_EQ(mesh->FindPath({-6, 0, 0}, {6, 0, 0}, corners), nav::PathResult::Complete);
  return corners.size();
}

}  // namespace

TEST(NavTileCache, AChangedTileIsBuiltAfreshTheOthersAreKept) {
  EXPECT_EQ(CornersAcross(Square(false)), 2u) << "straight across the open square";
  EXPECT_GE(CornersAcross(Square(true)), 3u) << "round the wall added since";
  EXPECT_EQ(CornersAcross(Square(false)), 2u) << "straight again once it is gone";
}

TEST(NavTileCache, KeysDifferByAnyByteAndStoredTilesComeBackWhole) {
  nav::NavTileCache cache;
  nav::TileKey a, b;
  a.Add(1.0f);
  b.Add(1.0000001f);
  cache.Store(a, {1, 2, 3});
  EXPECT_EQ(cache.Find(a), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(cache.Find(b).has_value());
  cache.Store(b, {});
  EXPECT_EQ(cache.Find(b), std::vector<std::uint8_t>{}) << "a tile with nothing to walk on is kept too";
}
