#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// A place in the atlas, in texels.
struct AtlasRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// One square coverage texture (a byte a texel) that the UI's sprites and glyphs share, so
// the whole UI draws from one texture. Filled row by row; a full atlas is cleared and filled
// again by its users.
class Atlas {
 public:
  explicit Atlas(int size);

  int size() const { return side; }
  const std::vector<std::uint8_t>& texels() const { return data; }

  // Copies a bitmap (rows top first, `width` bytes each) into free space, with a gap around it
  // so that filtering never reaches a neighbour. nullopt when there is no room left.
  std::optional<AtlasRegion> Add(int width, int height, const std::uint8_t* bitmap);
  void Clear();
  // An Add found no room since the last Clear.
  bool overflowed() const { return full; }

  // The texture coordinates of a texel corner.
  engine::Vector2 Uv(float x, float y) const;

  // The rows written since the last call, as [first, end); empty when nothing changed.
  std::pair<int, int> TakeChangedRows();

 private:
  int side;
  std::vector<std::uint8_t> data;
  int cursorX = 0;
  int cursorY = 0;
  int rowHeight = 0;
  bool full = false;
  int changedFirst;
  int changedEnd = 0;
};

}  // namespace render
