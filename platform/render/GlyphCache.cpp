/*
 * Looks glyphs and kerning pairs up in maps and asks the font only on a miss. A new glyph is
 * rasterized, copied into the shared atlas and stored with its texture coordinates. These stay
 * fixed once stored, so after the atlas is cleared the glyphs need a new cache.
 */
#include "platform/render/GlyphCache.h"

namespace render {

GlyphCache::GlyphCache(const FontFace& face, int pixelSize, Atlas& atlas)
    : face(face), size(pixelSize), atlas(atlas), lineMetrics(face.Lines(static_cast<float>(pixelSize))) {}

const Glyph& GlyphCache::Get(int codepoint) {
  if (const auto found = glyphs.find(codepoint); found != glyphs.end()) return found->second;
  const float pixels = static_cast<float>(size);
  const FontFace::Bitmap bitmap = face.Rasterize(codepoint, pixels);
  Glyph glyph{face.Advance(codepoint, pixels), bitmap.left, bitmap.top, bitmap.width, bitmap.height, false, {}, {}};
  if (!bitmap.coverage.empty()) {
    // When the atlas is full the glyph is still stored, with its advance but no place, and later
    // calls return it without another try.
    if (const auto region = atlas.Add(bitmap.width, bitmap.height, bitmap.coverage.data())) {
      glyph.inAtlas = true;
      glyph.uv0 = atlas.Uv(static_cast<float>(region->x), static_cast<float>(region->y));
      glyph.uv1 =
          atlas.Uv(static_cast<float>(region->x + region->width), static_cast<float>(region->y + region->height));
    }
  }
  // References into an unordered_map survive rehashing, so earlier results stay valid as glyphs
  // are added.
  return glyphs.emplace(codepoint, glyph).first->second;
}

float GlyphCache::Kerning(int first, int second) {
  // First codepoint in the high half, second in the low: 65 and 86 give 0x0000004100000056,
  // distinct from the reversed pair.
  const std::uint64_t pair =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) | static_cast<std::uint32_t>(second);
  const auto [entry, added] = kerning.try_emplace(pair, 0.0f);
  if (added) entry->second = face.Kerning(first, second, static_cast<float>(size));
  return entry->second;
}

}  // namespace render
