/*
 * Checks two sources of texture data: the built-in sprites, drawn as one coverage byte per pixel,
 * and the atlas that packs such bitmaps into one square texture.
 */
#ifdef FPS_HAS_FRONTEND
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/render/Atlas.h"
#include "platform/render/SpriteArt.h"

TEST(SpriteArt, EveryBuiltInSpriteIsADistinctShapeWithSoftEdges) {
  std::vector<std::vector<std::uint8_t>> drawn;
  for (const std::string& name : render::SpriteNames()) {
    SCOPED_TRACE(name);
    const auto pixels = render::DrawSprite(name, 48);
    ASSERT_TRUE(pixels.has_value());
    ASSERT_EQ(pixels->size(), 48u * 48u);
    // A completely filled 48 × 48 picture would sum to 587520, so the limits below are 29376, a
    // twentieth, and 528768, nine tenths. Starting from 0L makes the sum a long.
    const long covered = std::accumulate(pixels->begin(), pixels->end(), 0L);
    EXPECT_GT(covered, 255L * 48 * 48 / 20) << "hardly anything drawn";
    EXPECT_LT(covered, 255L * 48 * 48 * 9 / 10) << "nearly all filled";
    EXPECT_TRUE(std::any_of(pixels->begin(), pixels->end(), [](std::uint8_t c) { return c > 0 && c < 255; }))
        << "no antialiased edge";
    // Comparing with the sprites drawn so far covers each pair once.
    for (const auto& earlier : drawn) EXPECT_NE(earlier, *pixels) << "the same picture as another sprite";
    drawn.push_back(*pixels);
  }
  for (const char* name : {"star_filled", "star_empty", "lock", "crosshair", "icon_gun_0", "icon_gun_5"}) {
    EXPECT_NE(std::find(render::SpriteNames().begin(), render::SpriteNames().end(), name), render::SpriteNames().end())
        << name;
  }
  // Row 24, column 24, which is index 1176 in the row by row picture.
  const size_t middle = 24 * 48 + 24;
  EXPECT_EQ((*render::DrawSprite("star_filled", 48))[middle], 255);
  EXPECT_EQ((*render::DrawSprite("star_empty", 48))[middle], 0) << "an empty star is an outline";
  EXPECT_FALSE(render::DrawSprite("no_such_sprite", 48).has_value());
}

TEST(Atlas, PacksBitmapsApartAndReportsWhenFull) {
  render::Atlas atlas(64);
  const std::vector<std::uint8_t> block(20 * 20, 200);
  // Add returns no region once a block does not fit, which ends the loop below and sets the
  // overflow flag.
  std::vector<render::AtlasRegion> regions;
  while (const auto region = atlas.Add(20, 20, block.data())) regions.push_back(*region);
  EXPECT_EQ(regions.size(), 4u) << "two rows of two 20 × 20 blocks, with gaps, in 64 × 64";
  EXPECT_TRUE(atlas.overflowed());
  for (size_t a = 0; a < regions.size(); ++a) {
    for (size_t b = a + 1; b < regions.size(); ++b) {
      // The comparisons are strict, so blocks that merely share an edge count as touching: at
      // least one free texel must lie between them.
      const bool apart =
          regions[a].x + regions[a].width < regions[b].x || regions[b].x + regions[b].width < regions[a].x ||
          regions[a].y + regions[a].height < regions[b].y || regions[b].y + regions[b].height < regions[a].y;
      EXPECT_TRUE(apart) << a << " touches " << b;
    }
  }
  // Row y starts at texel y * 64. The last block's corner holds 200 here and 0 after Clear, so
  // Clear wipes the texels as well as the packing.
  EXPECT_EQ(atlas.texels()[static_cast<size_t>(regions[3].y) * 64 + regions[3].x], 200);
  atlas.Clear();
  EXPECT_FALSE(atlas.overflowed());
  EXPECT_EQ(atlas.texels()[static_cast<size_t>(regions[3].y) * 64 + regions[3].x], 0);
  EXPECT_EQ(atlas.TakeChangedRows(), (std::pair{0, 64})) << "the whole texture is sent again";
}
#endif
