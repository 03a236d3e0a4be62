#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace nav {

// Tiles of navigation mesh already built, by everything that went into them (the build
// settings, the tile's place, the triangles that reach into it, the jumps): a level loaded
// again, or another level of the same scene, rebuilds only the tiles whose geometry changed.
// Process-wide, shared by the build threads, the least recently used tiles dropped beyond a
// budget.
class NavTileCache {
 public:
  // What a tile is built from, as bytes to compare.
  class Key {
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
    bool operator==(const Key& other) const { return inputs == other.inputs; }
    size_t size() const { return inputs.size(); }

   private:
    std::vector<std::uint8_t> inputs;
  };

  static NavTileCache& Shared();

  // The tile's Detour data (empty: the tile has nothing to walk on), if it was built before.
  std::optional<std::vector<std::uint8_t>> Find(const Key& key);
  void Store(Key key, std::vector<std::uint8_t> data);
  // Forgets every tile: the next build is a first one (what a benchmark of a cold build needs).
  void Clear();

  // Bytes kept (inputs and tiles) beyond which the least recently used go.
  static constexpr size_t budget = 24u << 20;

 private:
  struct Entry {
    std::uint64_t hash;
    Key key;
    std::vector<std::uint8_t> data;
    std::uint64_t lastUse;
  };
  std::vector<Entry> entries;
  size_t heldBytes = 0;
  std::uint64_t uses = 0;
};

}  // namespace nav
