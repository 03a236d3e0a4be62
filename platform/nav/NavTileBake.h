#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nav/NavTileKey.h"

namespace nav {

// Navigation tiles built ahead of time and shipped beside the scenes, one file a scene
// (`fps --bake-navigation` writes them): a level whose geometry is as it was baked takes its
// tiles from here instead of voxelising them, which is most of what a level load costs on a
// phone's few cores. Tiles are found by the fingerprint of everything they are built from, so a
// tile whose level changed since the bake is simply not found and is built as before.
//
// Process-wide. Files are read on the main thread between builds; the build threads only look.
class NavTileBake {
 public:
  struct Tile {
    TileFingerprint fingerprint;
    std::vector<std::uint8_t> data;  // Detour's tile data; empty: nothing in the tile to walk on
  };

  static NavTileBake& Shared();

  // content/nav/<scene>.navtiles for content/scenes/<scene>.json.
  static std::filesystem::path FileFor(const std::filesystem::path& sceneFile);

  // Takes the tiles of a bake file, read once per file; a file that does not exist gives nothing.
  // The problem, naming the file and what is wrong with it, when it cannot be used: then none
  // of it is taken, and its levels build their tiles as if there were no bake.
  std::optional<std::string> Load(const std::filesystem::path& file);
  // Writes the tiles as a bake file, in full or not at all; the problem when it cannot.
  static std::optional<std::string> Write(const std::filesystem::path& file, const std::vector<Tile>& tiles);

  // The tile's data, if a loaded bake holds it.
  const std::vector<std::uint8_t>* Find(const TileKey& key) const;
  // Forgets every loaded bake (what a benchmark of a build from nothing needs).
  void Clear();

 private:
  struct FingerprintHash {
    size_t operator()(const TileFingerprint& fingerprint) const { return fingerprint.first ^ fingerprint.second; }
  };
  std::unordered_map<TileFingerprint, std::vector<std::uint8_t>, FingerprintHash> tiles;
  std::set<std::string> readFiles;
};

}  // namespace nav
