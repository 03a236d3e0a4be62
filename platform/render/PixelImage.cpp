/*
 * Finds a pixel's bytes by row: in a picture 10 wide, (3, 2) starts at byte 92. Coordinates must
 * lie inside the picture.
 */
#include "platform/render/PixelImage.h"

namespace render {

std::array<std::uint8_t, 4> PixelImage::At(int x, int y) const {
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

}  // namespace render
