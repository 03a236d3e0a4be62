#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/TextAlignment.h"
#include "platform/render/GlyphCache.h"

namespace render {

struct PlacedGlyph {
  const Glyph* glyph;
  // The pen on the baseline, in pixels.
  engine::Vector2 pen;
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  // The lines' box: the widest line's advance, from the first line's ascent to the last
  // line's descent.
  engine::Rect bounds;
  int lineCount = 0;
};

// Sets UTF-8 text inside a box: lines break at '\n' and, where a line would run past the
// box's width, at the last space before that (a word wider than the box stays whole and runs
// over). The block of lines is placed by the alignment; text taller than its box runs over
// it the way the alignment points (a centred block spreads both ways).
TextBlock LayoutText(GlyphCache& glyphs, std::string_view text, const engine::Rect& box,
                     engine::TextAlignment alignment);

}  // namespace render
