#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/storage/PlayerData.h"
#include "platform/engine/Component.h"

// Owns the save record. The first DataManager to wake becomes the process-wide instance and
// survives scene changes; a copy woken later with another scene counts its own session from
// the file and discards itself. Only the DataManager reads or writes the save file.
class DataManager : public engine::Component {
 public:
  static DataManager* instance;

  PlayerData mData;
  // Set by the rewarded-ads service once its SDK is initialised; not saved.
  bool InitializedAdMob = false;

  void Awake() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Reads the file into mData; false when there is no usable record (missing or refused).
  bool loadLocal();
  void saveLocal();
  void CheckSession();
  void EndSession();
  // The record encoded exactly as in the file.
  std::vector<uint8_t> getLocalSavedData() const;
  // Takes an imported record when it has played at least as many games as mData.
  void loadCloudData(const std::vector<uint8_t>& loadedData);

  static std::filesystem::path SavePath();

 private:
  enum class FileState { Missing, Loaded, Refused };
  // Reads the file into mData when it holds a record; logs and keeps a copy of a refused one.
  FileState LoadFile();
};
