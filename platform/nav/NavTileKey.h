#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace nav {

// A tile's fingerprint: two independent 64-bit hashes of its inputs and their length. A bake
// keeps tiles by it instead of by their inputs (which are larger than the tiles themselves).
struct TileFingerprint {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t size = 0;
  bool operator==(const TileFingerprint&) const = default;
};

// What a tile is built from (the build settings, the tile's place, the triangles that reach
// into it, the jumps), as bytes to compare.
class TileKey {
 public:
  template <class T>
  void Add(const T* values, size_t count) {
    if (count == 0) return;
    const size_t at = inputs.size();
    inputs.resize(at + count * sizeof(T));
    std::memcpy(inputs.data() + at, values, count * sizeof(T));
  }
  template <class T>
  void Add(const T& value) {
    Add(&value, 1);
  }
  std::uint64_t Hash() const;
  TileFingerprint Fingerprint() const;
  bool operator==(const TileKey& other) const { return inputs == other.inputs; }
  size_t size() const { return inputs.size(); }

 private:
  std::vector<std::uint8_t> inputs;
};

}  // namespace nav
