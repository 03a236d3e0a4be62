// Navigation meshes built one after another from geometry that differs in one place: the tiles
// kept from the earlier builds serve only where nothing changed.
#include "platform/nav/NavTileCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "tests/nav/NavFixture.h"

namespace {

using engine::Vector3;

using nav_testing::SquareWithPost;

size_t CornersAcross(const nav::NavGeometry& geometry) {
  const std::unique_ptr<nav::NavMesh> mesh = nav::NavMesh::Build(geometry, nav::BuildSettings{});
  if (!mesh) return 0;
  std::vector<Vector3> corners;
  EXPECT_EQ(mesh->FindPath({-6, 0, 0}, {6, 0, 0}, corners), nav::PathResult::Complete);
  return corners.size();
}

}  // namespace

TEST(NavTileCache, AChangedTileIsBuiltAfreshTheOthersAreKept) {
  EXPECT_EQ(CornersAcross(SquareWithPost(false)), 2u) << "straight across the open square";
  EXPECT_GE(CornersAcross(SquareWithPost(true)), 3u) << "round the wall added since";
  EXPECT_EQ(CornersAcross(SquareWithPost(false)), 2u) << "straight again once it is gone";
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

TEST(NavTileCache, BeyondItsBudgetTheLeastRecentlyUsedTilesGo) {
  nav::NavTileCache cache;
  const auto key = [](int n) {
    nav::TileKey k;
    k.Add(n);
    return k;
  };
  // Five tiles of a fifth of the budget less a little: the sixth makes room by the oldest use.
  const std::vector<std::uint8_t> tile(nav::NavTileCache::budget / 5 - 64, 7);
  for (int n = 0; n < 5; ++n) cache.Store(key(n), tile);
  ASSERT_TRUE(cache.Find(key(0)).has_value()) << "all five fit";
  cache.Store(key(5), tile);
  EXPECT_TRUE(cache.Find(key(0)).has_value()) << "used last but one, so kept";
  EXPECT_FALSE(cache.Find(key(1)).has_value()) << "the least recently used went";
  EXPECT_TRUE(cache.Find(key(5)).has_value());
  cache.Store(key(6), std::vector<std::uint8_t>(nav::NavTileCache::budget + 1));
  EXPECT_FALSE(cache.Find(key(6)).has_value()) << "a tile larger than the whole budget is not kept";
  EXPECT_TRUE(cache.Find(key(5)).has_value()) << "nor does it push the others out";
}
