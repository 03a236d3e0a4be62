/*
 * Checks how text becomes positioned glyphs: alignment in a box, line breaks, UTF-8 decoding and
 * the baking of glyphs into the atlas. The tests lay out text with a real font file and are
 * skipped where it is not installed. Exact widths depend on that font, so expectations are ranges
 * or are worked out from measured sizes.
 */
#ifdef FPS_HAS_FRONTEND
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/TextLayout.h"

using engine::Rect;
using engine::TextAlignment;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(render::regularFontFile))
      GTEST_SKIP() << render::regularFontFile << " is not installed";
    // The order matters: the cache is built from the face and the atlas. Members are destroyed in
    // reverse, so the cache also goes before both.
    face = std::make_unique<render::FontFace>(render::regularFontFile);
    glyphs = std::make_unique<render::GlyphCache>(*face, 40, atlas);
  }
  render::TextBlock Layout(std::string_view text, Rect box, TextAlignment alignment = TextAlignment::TopLeft) {
    return render::LayoutText(*glyphs, text, box, alignment);
  }
  // The descent is subtracted because it is negative below the baseline: an ascent of 37, a
  // descent of -9 and a gap of 2 would make 48.
  float LineHeight() const { return glyphs->lines().ascent - glyphs->lines().descent + glyphs->lines().lineGap; }

  render::Atlas atlas{1024};
  std::unique_ptr<render::FontFace> face;
  std::unique_ptr<render::GlyphCache> glyphs;
};

}  // namespace

TEST_F(TextLayoutTest, PlacesTheBlockAsItsAlignmentSays) {
  const Rect box{100, 50, 400, 200};
  struct Case {
    TextAlignment alignment;
    float horizontal;  // 0 left, 0.5 centre, 1 right
    float vertical;    // 0 top, 0.5 middle, 1 bottom
  };
  const Case cases[] = {
      {TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 0.5f, 0},       {TextAlignment::TopRight, 1, 0},
      {TextAlignment::Left, 0, 0.5f},    {TextAlignment::Center, 0.5f, 0.5f}, {TextAlignment::Right, 1, 0.5f},
      {TextAlignment::BottomLeft, 0, 1}, {TextAlignment::Bottom, 0.5f, 1},    {TextAlignment::BottomRight, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::NameOf(c.alignment)));
    const render::TextBlock block = Layout("Hello", box, c.alignment);
    ASSERT_EQ(block.glyphs.size(), 5u);
    EXPECT_EQ(block.lineCount, 1);
    EXPECT_GT(block.bounds.width, 60.0f);
    EXPECT_LT(block.bounds.width, 140.0f);
    // The factor shares out the space left over: a block 100 wide in this box of 400 has 300 to
    // spare, so it starts at 100 when left, 250 when centred and 400 when right.
    EXPECT_NEAR(block.bounds.x, box.x + (box.width - block.bounds.width) * c.horizontal, 1e-3f);
    EXPECT_NEAR(block.bounds.y, box.y + (box.height - block.bounds.height) * c.vertical, 1e-3f);
    EXPECT_NEAR(block.glyphs.front().pen.x, block.bounds.x, 0.5f);
    EXPECT_NEAR(block.glyphs.front().pen.y, block.bounds.y + glyphs->lines().ascent, 0.5f) << "on the baseline";
  }
}

TEST_F(TextLayoutTest, BreaksLinesAtSpacesWhereTheyWouldRunPastTheBox) {
  // Measured in a box too wide to break in. The 5 extra pixels below let one pair of words fit but
  // not a third word.
  const float wordsWide = Layout("alpha beta", Rect{0, 0, 10000, 100}).bounds.width;
  const Rect box{0, 0, wordsWide + 5, 400};
  const render::TextBlock block = Layout("alpha beta alpha beta", box);
  EXPECT_EQ(block.lineCount, 2);
  EXPECT_LE(block.bounds.width, box.width);
  EXPECT_EQ(block.glyphs.size(), 20u) << "the space the line broke at is not drawn";
  // The first line holds 5 + 1 + 4 = 10 glyphs, its inner space included, so glyph 10 opens the
  // second line.
  EXPECT_NEAR(block.glyphs[10].pen.y - block.glyphs[0].pen.y, LineHeight(), 1.0f);
  EXPECT_EQ(block.glyphs[10].pen.x, 0.0f) << "the next line starts at the box's left";

  const render::TextBlock word = Layout("unbreakable", Rect{0, 0, 50, 100});
  EXPECT_EQ(word.lineCount, 1) << "a word wider than the box stays whole";
  EXPECT_GT(word.bounds.width, 50.0f);
}

TEST_F(TextLayoutTest, HonoursNewlinesAndDecodesUtf8) {
  EXPECT_EQ(Layout("A\nB", Rect{0, 0, 400, 400}).lineCount, 2);
  // The empty line between two newlines counts as a line.
  EXPECT_EQ(Layout("A\n\nB", Rect{0, 0, 400, 400}).lineCount, 3);
  const render::TextBlock centred = Layout("A\nB\nC", Rect{0, 0, 400, 400}, TextAlignment::Center);
  EXPECT_NEAR(centred.bounds.y + centred.bounds.height / 2, 200.0f, 1e-3f) << "the whole block is centred";

  const render::TextBlock accents = Layout("é€", Rect{0, 0, 400, 100});
  ASSERT_EQ(accents.glyphs.size(), 2u);
  // Comparing addresses works because the cache returns the same Glyph for the same code point.
  EXPECT_EQ(accents.glyphs[0].glyph, &glyphs->Get(0xE9));
  EXPECT_EQ(accents.glyphs[1].glyph, &glyphs->Get(0x20AC));
  // The literal is split because a hex escape takes in as many hex digits as follow, and b is one.
  // The last two bytes begin a three-byte sequence that is cut short, so the glyphs are a,
  // replacement, b, replacement, replacement.
  const render::TextBlock damaged = Layout(
      "a\xff"
      "b\xe2\x82",
      Rect{0, 0, 400, 100});
  ASSERT_EQ(damaged.glyphs.size(), 5u) << "each malformed byte shows as one replacement";
  for (const size_t at : {1u, 3u, 4u}) EXPECT_EQ(damaged.glyphs[at].glyph, &glyphs->Get(0xFFFD)) << at;
}

TEST_F(TextLayoutTest, GlyphsAreBakedIntoTheAtlasOnceAndKeepTheirPlace) {
  const render::Glyph& first = glyphs->Get('W');
  ASSERT_TRUE(first.inAtlas);
  EXPECT_GT(first.width, 20);
  EXPECT_LT(first.top, 0) << "a capital rises above the baseline";
  // Taking the changed rows also resets them, so the second call further down sees only what was
  // baked after this one.
  const auto rows = atlas.TakeChangedRows();
  EXPECT_GT(rows.second, rows.first);
  EXPECT_EQ(&glyphs->Get('W'), &first);
  EXPECT_EQ(atlas.TakeChangedRows().second, 0) << "asked again, nothing new is baked";
  EXPECT_FALSE(glyphs->Get(' ').inAtlas) << "a space has nothing to draw";
}
#endif
