#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/storage/PlayerData.h"

// Reading and writing the save file. A save never tears the file: the record goes to a
// temporary file in the same folder, is flushed to the device, and replaces the old file
// with one rename, so a crash or a full disk leaves either the old or the new record.
struct PlayerDataFileRead {
  enum class Outcome { Missing, Loaded, Refused };
  Outcome outcome = Outcome::Missing;
  PlayerData record;
  std::string reason;  // why a file was refused, or could not be read
};

// Reads the record at the start of the file; bytes after it are ignored, however many.
PlayerDataFileRead ReadPlayerDataFile(const std::filesystem::path& file);

// Empty on success, else what went wrong; the old file is untouched on failure.
std::string WritePlayerDataFile(const std::filesystem::path& file, const PlayerData& record);

// Removes temporary files that a save interrupted by a crash left beside the file
// (".playerData.data.saving-" and six letters or digits); nothing else is touched.
void RemoveInterruptedSaves(const std::filesystem::path& file);

// Copies a refused file beside itself ("playerData.data.damaged", "-2", ...) so that no
// player's progress is destroyed without a trace. Returns the copy's path, empty on failure.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file);
