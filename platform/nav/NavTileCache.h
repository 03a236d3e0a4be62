#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/nav/NavTileKey.h"

namespace nav {

// Tiles of navigation mesh already built, by everything that went into them: a level loaded
// again, or another level of the same scene, rebuilds only the tiles whose geometry changed.
// Process-wide, shared by the build threads, the least recently used tiles dropped beyond a
// budget.
class NavTileCache {
 public:
  static NavTileCache& Shared();

  // The tile's Detour data (empty: the tile has nothing to walk on), if it was built before.
  std::optional<std::vector<std::uint8_t>> Find(const TileKey& key);
  void Store(TileKey key, std::vector<std::uint8_t> data);
  // Forgets every tile: the next build is a first one (what a benchmark of a cold build needs).
  void Clear();

  // Bytes kept (inputs and tiles) beyond which the least recently used go.
  static constexpr size_t budget = 24u << 20;

 private:
  struct Entry {
    std::uint64_t hash;
    TileKey key;
    std::vector<std::uint8_t> data;
    std::uint64_t lastUse;
  };
  std::vector<Entry> entries;
  size_t heldBytes = 0;
  std::uint64_t uses = 0;
};

}  // namespace nav
