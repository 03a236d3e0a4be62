#pragma once
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/Atlas.h"
#include "platform/render/FontFace.h"

namespace render {

struct Glyph {
  float advance = 0.0f;
  // The bitmap's top-left corner from the pen on the baseline, and its size, in pixels.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Where the bitmap lies in the atlas; an empty glyph (a space) or one that found the
  // atlas full has none.
  bool inAtlas = false;
  engine::Vector2 uv0{0.0f};
  engine::Vector2 uv1{0.0f};
};

// The glyphs of one face at one pixel size, each baked into the atlas the first time it is
// asked for. Glyph references stay valid for the cache's life.
class GlyphCache {
 public:
  GlyphCache(const FontFace& face, int pixelSize, Atlas& atlas);

  const Glyph& Get(int codepoint);
  float Kerning(int first, int second);
  const FontFace::LineMetrics& lines() const { return lineMetrics; }

 private:
  const FontFace& face;
  int size;
  Atlas& atlas;
  FontFace::LineMetrics lineMetrics;
  std::unordered_map<int, Glyph> glyphs;
  // The font's kerning lookup is slow; every pair is looked up once.
  std::unordered_map<std::uint64_t, float> kerning;
};

}  // namespace render
