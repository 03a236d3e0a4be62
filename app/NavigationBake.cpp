/*
 * Goes through the scene files in name order, building each one and baking its levels into one
 * tile file per scene. LevelTiles merges the tiles of a scene's levels before they are written. A
 * scene that fails is printed and the loop moves on, so the others are still baked and the failure
 * shows only in the final result.
 */
#include "app/NavigationBake.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/LevelNavigation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshTiles.h"

namespace {

// The tiles of all the levels of a campaign scene, each once (levels share most of theirs).
std::vector<nav::NavTileBake::Tile> LevelTiles(const CampaignScene& scene, const nav::NavMeshSurface& surface,
                                               int& levels) {
  // Tiles keep the order in which they first turn up. Two levels of 10 tiles each that share 8
  // give 12.
  std::vector<nav::NavTileBake::Tile> tiles;
  levels = 0;
  for (int level = 0; level < CampaignScene::levelCount; ++level) {
    // A level without a root is neither baked nor counted, so `levels` can end below levelCount.
    if (!scene.LevelRoot(level)) continue;
    ++levels;
    for (nav::NavTileBake::Tile& tile : nav::BakeTiles(LevelGeometry(scene, level, surface), surface)) {
      const bool known = std::any_of(tiles.begin(), tiles.end(), [&](const nav::NavTileBake::Tile& other) {
        // The fingerprint alone decides equality; the tiles' contents are not compared.
        return other.fingerprint == tile.fingerprint;
      });
      if (!known) tiles.push_back(std::move(tile));
    }
  }
  return tiles;
}

}  // namespace

bool BakeNavigation(const std::filesystem::path& contentFolder, std::ostream& out) {
  const std::filesystem::path scenes = contentFolder / "scenes";
  std::error_code error;
  if (!std::filesystem::is_directory(scenes, error)) {
    out << scenes.string() << ": no scenes folder\n";
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  // Scene fields name the engine's assets, so the scenes are built against a running engine.
  std::optional<engine::Engine> builder;
  // An engine that already exists is used as it is. One made here lives until the function
  // returns, longer than each scene built in the loop.
  if (!engine::Engine::exists()) builder.emplace(engine::EngineOptions{.dataFolder = {}, .contentFolder = contentFolder});
  bool allWritten = true;
  for (const std::filesystem::path& file : files) {
    try {
      const engine::BuiltScene built = engine::LoadSceneFile(file);
      const std::optional<CampaignScene> scene = CampaignScene::Find(built, file.string());
      const nav::NavMeshSurface* surface = scene ? FirstOf<nav::NavMeshSurface>(*scene) : nullptr;
      // Scenes that are not campaigns, or have no surface, are skipped without a message and do
      // not make the result false.
      if (!surface) continue;
      int levels = 0;
      const std::vector<nav::NavTileBake::Tile> tiles = LevelTiles(*scene, *surface, levels);
      const std::filesystem::path bake = nav::NavTileBake::FileFor(file);
      if (const std::optional<std::string> problem = nav::NavTileBake::Write(bake, tiles)) {
        out << *problem << "\n";
        allWritten = false;
        continue;
      }
      // Adding 1023 rounds the size up to whole KiB: 2048 bytes print as 2, 2049 as 3.
      out << bake.string() << ": " << levels << " levels, " << tiles.size() << " tiles, "
          << (std::filesystem::file_size(bake, error) + 1023) / 1024 << " KiB\n";
    } catch (const engine::SceneLoadError& failure) {
      for (const std::string& problem : failure.problems()) out << problem << "\n";
      allWritten = false;
    }
  }
  return allWritten;
}
