#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct stbtt_fontinfo;

namespace render {

// The system's DejaVu faces (fonts-dejavu-core), read when the front end starts.
inline const std::filesystem::path regularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path boldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A TrueType font read from a file. Sizes are pixels per em, so text of size 40 has an em
// square 40 pixels high.
class FontFace {
 public:
  // Throws RenderError naming the file when it cannot be read or is not a font.
  explicit FontFace(const std::filesystem::path& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Distances from the baseline at a size, in pixels: ascent up (positive), descent down
  // (negative), and the gap between one line's descent and the next one's ascent.
  struct LineMetrics {
    float ascent;
    float descent;
    float lineGap;
  };
  LineMetrics Lines(float pixelSize) const;
  float Advance(int codepoint, float pixelSize) const;
  float Kerning(int first, int second, float pixelSize) const;

  // A glyph's coverage (a byte a pixel, rows top first) and where its top-left corner lies
  // from the pen on the baseline (y down). A codepoint the font lacks gives its missing-glyph
  // shape.
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
  };
  Bitmap Rasterize(int codepoint, float pixelSize) const;

 private:
  float Scale(float pixelSize) const;

  std::vector<unsigned char> bytes;
  std::unique_ptr<stbtt_fontinfo> info;
};

}  // namespace render
