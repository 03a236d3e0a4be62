/*
 * Packs bitmaps into one square of bytes in rows, left to right and then downwards, with a cursor
 * for the next free spot and the height of the tallest bitmap in the open row. Space is never
 * given back singly; only Clear frees it. Writes also widen a range of changed rows, which
 * TakeChangedRows hands out and empties, so a texture upload can be limited to those rows.
 */
#include "platform/render/Atlas.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {
constexpr int gap = 2;
}

Atlas::Atlas(int size) : side(size), data(static_cast<size_t>(size) * size, 0), changedFirst(size) {}

std::optional<AtlasRegion> Atlas::Add(int width, int height, const std::uint8_t* bitmap) {
  if (width <= 0 || height <= 0) return AtlasRegion{gap, gap, 0, 0};
  // With a side of 64, two bitmaps 30 wide land at x 2 and x 34, filling the row to 64; a third
  // starts a new row below the tallest.
  if (cursorX + width + gap > side) {
    cursorX = 0;
    cursorY += rowHeight;
    rowHeight = 0;
  }
  if (cursorX + width + gap > side || cursorY + height + gap > side) {
    full = true;
    return std::nullopt;
  }
  const AtlasRegion region{cursorX + gap, cursorY + gap, width, height};
  for (int row = 0; row < height; ++row) {
    std::memcpy(&data[static_cast<size_t>(region.y + row) * side + region.x], bitmap + static_cast<size_t>(row) * width,
                static_cast<size_t>(width));
  }
  cursorX += width + gap;
  rowHeight = std::max(rowHeight, height + gap);
  changedFirst = std::min(changedFirst, region.y);
  changedEnd = std::max(changedEnd, region.y + height);
  return region;
}

void Atlas::Clear() {
  std::fill(data.begin(), data.end(), 0);
  cursorX = cursorY = rowHeight = 0;
  full = false;
  // Zeroed texels count as changed too, so the whole square is reported.
  changedFirst = 0;
  changedEnd = side;
}

engine::Vector2 Atlas::Uv(float x, float y) const {
  return engine::Vector2(x / static_cast<float>(side), y / static_cast<float>(side));
}

std::pair<int, int> Atlas::TakeChangedRows() {
  const std::pair<int, int> rows = changedEnd > changedFirst ? std::pair{changedFirst, changedEnd} : std::pair{0, 0};
  // First at the side and end at 0 is the empty range: the min and max in Add then take the next
  // region's rows unaltered.
  changedFirst = side;
  changedEnd = 0;
  return rows;
}

}  // namespace render
