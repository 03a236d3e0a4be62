/*
 * Turns UTF-8 text into glyphs with pen positions in a box. The text is decoded to codepoints,
 * LineBreaker cuts these into lines as index ranges, and LayoutText places the lines by alignment
 * and walks each range again to set the pens. Breaking and placing add up advances and kerning in
 * the same way, so a line's measured width matches where its glyphs end up.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

using engine::TextAlignment;

constexpr int replacement = 0xFFFD;

// Malformed bytes become U+FFFD each, so a damaged text still shows where it is damaged.
std::vector<int> DecodeUtf8(std::string_view text) {
  std::vector<int> codepoints;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      codepoints.push_back(replacement);
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. The bytes E2 82 AC
    // give 2, then 0x82, then 0x20AC.
    int codepoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next >> 6) == 0x2;
      codepoint = (codepoint << 6) | (next & 0x3F);
    }
    codepoints.push_back(valid ? codepoint : replacement);
    // After a bad sequence only the lead is skipped, so a good character right behind it is still
    // read.
    i += valid ? length : 1;
  }
  return codepoints;
}

struct Line {
  size_t begin;
  size_t end;  // past the last codepoint shown; trailing spaces are not part of it
  float width;
};

// Keeps references to the glyph cache and the codepoints, so both must outlive it.
class LineBreaker {
 public:
  LineBreaker(GlyphCache& glyphs, const std::vector<int>& codepoints, float maxWidth)
      : glyphs(glyphs), codepoints(codepoints), maxWidth(maxWidth) {}

  std::vector<Line> Break() {
    std::vector<Line> lines;
    size_t begin = 0;
    // Runs one step past the end to close the last paragraph. Empty text thus gives one empty
    // line, and text ending in '\n' gets an empty last line.
    for (size_t i = 0; i <= codepoints.size(); ++i) {
      if (i == codepoints.size() || codepoints[i] == '\n') {
        Wrap(begin, i, lines);
        begin = i + 1;
      }
    }
    return lines;
  }

 private:
  // Kerning counts only between glyphs inside the range, so a pair split by a line break adds
  // nothing.
  float Width(size_t begin, size_t end) const {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
      width += glyphs.Get(codepoints[i]).advance;
      if (i + 1 < end) width += glyphs.Kerning(codepoints[i], codepoints[i + 1]);
    }
    return width;
  }

  size_t TrimEnd(size_t begin, size_t end) const {
    while (end > begin && codepoints[end - 1] == ' ') --end;
    return end;
  }

  // One paragraph, broken at spaces where it would run past the width.
  void Wrap(size_t begin, size_t end, std::vector<Line>& lines) const {
    size_t lineBegin = begin;
    size_t lastBreak = begin;  // a space on the current line, or lineBegin for none yet
    for (size_t i = begin; i < end; ++i) {
      if (codepoints[i] != ' ') continue;
      // Measures up to this space and, if that is too wide, breaks at the space before. Without an
      // earlier space on the line the word stays whole.
      if (Width(lineBegin, TrimEnd(lineBegin, i)) > maxWidth && lastBreak > lineBegin) {
        Emit(lineBegin, lastBreak, lines);
        lineBegin = lastBreak + 1;
      }
      lastBreak = i;
    }
    // The loop acts only on spaces, so the last word is checked here. If "aa bb" fits and "aa bb
    // cc" does not, this emits "aa bb" and leaves "cc" for the final Emit.
    if (Width(lineBegin, TrimEnd(lineBegin, end)) > maxWidth && lastBreak > lineBegin) {
      Emit(lineBegin, lastBreak, lines);
      lineBegin = lastBreak + 1;
    }
    Emit(lineBegin, end, lines);
  }

  void Emit(size_t begin, size_t end, std::vector<Line>& lines) const {
    const size_t shownEnd = TrimEnd(begin, end);
    lines.push_back({begin, shownEnd, Width(begin, shownEnd)});
  }

  GlyphCache& glyphs;
  const std::vector<int>& codepoints;
  float maxWidth;
};

// 0 for the start of the box, 0.5 for its middle, 1 for its end.
float HorizontalFraction(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      return 0.0f;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      return 1.0f;
    default:
      return 0.5f;
  }
}

float VerticalFraction(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
      return 0.0f;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
      return 1.0f;
    default:
      return 0.5f;
  }
}

}  // namespace

TextBlock LayoutText(GlyphCache& glyphs, std::string_view text, const engine::Rect& box, TextAlignment alignment) {
  const std::vector<int> codepoints = DecodeUtf8(text);
  const std::vector<Line> lines = LineBreaker(glyphs, codepoints, box.width).Break();
  const FontFace::LineMetrics& metrics = glyphs.lines();
  const float lineHeight = metrics.ascent - metrics.descent + metrics.lineGap;
  // The line gap counts only between lines. With ascent 20, descent -5 and gap 3, two lines take
  // 28 + 25 = 53.
  const float blockHeight = (static_cast<float>(lines.size()) - 1.0f) * lineHeight + metrics.ascent - metrics.descent;
  float widest = 0.0f;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  const float horizontal = HorizontalFraction(alignment);
  // The spare height turns negative when the text is too tall: a block of 140 centred in a box of
  // 100 starts 20 above it.
  const float top = box.y + (box.height - blockHeight) * VerticalFraction(alignment);
  TextBlock block;
  block.lineCount = static_cast<int>(lines.size());
  block.bounds = {box.x + (box.width - widest) * horizontal, top, widest, blockHeight};
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    // Only the line's start is rounded; x then keeps its fractions, so rounding errors do not pile
    // up along the line.
    float x = std::round(box.x + (box.width - line.width) * horizontal);
    const float baseline = std::round(top + metrics.ascent + static_cast<float>(n) * lineHeight);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& glyph = glyphs.Get(codepoints[i]);
      // The block points at the cache's glyph instead of copying it, so that glyph must stay in
      // place while the block is used.
      block.glyphs.push_back({&glyph, {x, baseline}});
      x += glyph.advance;
      if (i + 1 < line.end) x += glyphs.Kerning(codepoints[i], codepoints[i + 1]);
    }
  }
  return block;
}

}  // namespace render
