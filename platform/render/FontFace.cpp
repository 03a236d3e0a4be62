/*
 * Loads a whole font file into memory and answers size-dependent questions about it through
 * stb_truetype. The parsed info points into the loaded bytes, so these must stay unchanged as long
 * as the face lives. Each query gets values in font units or a pixel box from stb and applies the
 * scale for the asked size, so one face serves every size.
 */
#include "platform/render/FontFace.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/render/RenderError.h"

namespace render {

FontFace::FontFace(const std::filesystem::path& file) : info(std::make_unique<stbtt_fontinfo>()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RenderError("font " + file.string() + " cannot be read (is fonts-dejavu-core installed?)");
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file has no header to look at, so it takes the same failure path as data stb does not
  // recognise.
  const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info.get(), bytes.data(), offset)) {
    throw RenderError("font " + file.string() + " is not a TrueType font");
  }
}

// Defined here, where stbtt_fontinfo is a complete type; the unique_ptr could not delete it from
// the header's forward declaration.
FontFace::~FontFace() = default;

float FontFace::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info.get(), pixelSize); }

FontFace::LineMetrics FontFace::Lines(float pixelSize) const {
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &lineGap);
  const float scale = Scale(pixelSize);
  // In a font of 2048 units per em, an ascent of 1900 at size 40 becomes 1900 * 40 / 2048, about
  // 37.1 pixels.
  return {ascent * scale, descent * scale, lineGap * scale};
}

float FontFace::Advance(int codepoint, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(info.get(), codepoint, &advance, &bearing);
  return advance * Scale(pixelSize);
}

float FontFace::Kerning(int first, int second, float pixelSize) const {
  return stbtt_GetCodepointKernAdvance(info.get(), first, second) * Scale(pixelSize);
}

FontFace::Bitmap FontFace::Rasterize(int codepoint, float pixelSize) const {
  const float scale = Scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(info.get(), codepoint, scale, scale, &x0, &y0, &x1, &y1);
  // The box is relative to the pen with y down: corners (1, -20) and (15, 0) give a 14 by 20
  // bitmap with left 1 and top -20.
  Bitmap bitmap{x1 - x0, y1 - y0, x0, y0, {}};
  if (bitmap.width <= 0 || bitmap.height <= 0) return Bitmap{};
  bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
  // The stride equals the width, so rows are tightly packed, as Atlas::Add expects.
  stbtt_MakeCodepointBitmap(info.get(), bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width, scale, scale,
                            codepoint);
  return bitmap;
}

}  // namespace render
