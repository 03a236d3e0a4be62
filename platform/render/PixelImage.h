#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// An RGBA picture, 8 bits a channel, rows top first (as a screen reads).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::array<std::uint8_t, 4> At(int x, int y) const;
};

}  // namespace render
