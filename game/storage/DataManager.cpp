/*
 * Holds the player's record in memory and moves it to and from the save file. Awake settles which
 * copy survives, loads the file and counts a session; quitting reports the session's end and
 * saves. Changes that other code makes to mData reach the disk only with the next saveLocal.
 */
#include "game/storage/DataManager.h"

#include "game/services/dataAnalysis.h"
#include "game/storage/PlayerDataCodec.h"
#include "game/storage/PlayerDataFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

DataManager* DataManager::instance = nullptr;

std::filesystem::path DataManager::SavePath() {
  return engine::Application::persistentDataPath().string() + "/playerData.data";
}

void DataManager::Awake() {
  if (instance && instance != this) {
    engine::Destroy(&gameObject());
  } else {
    instance = this;
    // Reset before loading, so a missing or refused file leaves the defaults, such as 50 extra
    // health.
    mData = PlayerData{};
    engine::DontDestroyOnLoad(&gameObject());
  }
  // A copy about to be discarded also reads, counts and saves its own record; with no usable
  // file it has no record and does nothing more. The instance keeps its new record when the
  // file is missing and creates the file with the session count.
  const FileState file = LoadFile();
  // No session is counted, because CheckSession would save at once and replace the refused file
  // already at startup.
  if (file == FileState::Refused) return;
  if (file == FileState::Missing && instance != this) return;
  CheckSession();
}

void DataManager::OnApplicationQuit() {
  if (instance != this) return;
  EndSession();
  saveLocal();
}

void DataManager::OnDestroy() {
  // A discarded copy is destroyed too and must not clear the survivor's pointer.
  if (instance == this) instance = nullptr;
}

bool DataManager::loadLocal() { return LoadFile() == FileState::Loaded; }

DataManager::FileState DataManager::LoadFile() {
  const std::filesystem::path path = SavePath();
  // Leftovers of a save that was cut off are cleared before the file is read.
  RemoveInterruptedSaves(path);
  PlayerDataFileRead read = ReadPlayerDataFile(path);
  switch (read.outcome) {
    case PlayerDataFileRead::Outcome::Missing:
      return FileState::Missing;
    case PlayerDataFileRead::Outcome::Loaded:
      mData = read.record;
      return FileState::Loaded;
    case PlayerDataFileRead::Outcome::Refused:
      break;
  }
  // The copy is taken now, before a later save overwrites the only original. An empty path means
  // that none could be made.
  const std::filesystem::path copy = KeepDamagedCopy(path);
  engine::Log("save file " + path.string() + " cannot be used (" + read.reason + "); " +
              (copy.empty() ? std::string("no copy could be kept") : "kept a copy as " + copy.string()) +
              "; the next save replaces it");
  return FileState::Refused;
}

void DataManager::saveLocal() {
  const std::filesystem::path path = SavePath();
  const std::string failure = WritePlayerDataFile(path, mData);
  if (!failure.empty()) engine::Log("save file " + path.string() + " was not written: " + failure);
}

// Saves straight after counting, so the session stays counted even if the game never quits
// normally.
void DataManager::CheckSession() {
  CountOneMore(mData.noCustomSession);
  if (dataAnalysis::instance) dataAnalysis::instance->Set_CustomSession(false);
  saveLocal();
}

void DataManager::EndSession() {
  if (dataAnalysis::instance) dataAnalysis::instance->Set_CustomSession(true);
}

std::vector<uint8_t> DataManager::getLocalSavedData() const { return EncodePlayerData(mData); }

void DataManager::loadCloudData(const std::vector<uint8_t>& loadedData) {
  PlayerDataDecodeResult decoded = DecodePlayerData(loadedData);
  if (!decoded.record) {
    engine::Log("imported save record refused: " + decoded.error);
    return;
  }
  // Only the number of games played decides: with 5 here, an import with 4 is ignored and one with
  // 5 is taken. The whole record is replaced, nothing is merged.
  if (decoded.record->noPlayedGames < mData.noPlayedGames) return;
  mData = *decoded.record;
  saveLocal();
}

namespace {
const engine::Registration<DataManager> registration("DataManager", {});
}  // namespace
