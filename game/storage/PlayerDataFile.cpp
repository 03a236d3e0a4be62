#include "game/storage/PlayerDataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "game/storage/PlayerDataCodec.h"

namespace {

// More than the largest record the decoder accepts (its names are at most
// kPlayerDataMaxStringBytes long); what follows the record is never read.
constexpr std::size_t largestRecord = 64 * 1024;

// Temporary files of a save: hidden, with a marker nobody gives their own files, and the six
// characters mkstemp adds.
constexpr char temporaryMarker[] = ".saving-";
constexpr size_t temporaryUniquePart = 6;

std::string TemporaryPrefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + temporaryMarker;
}

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int descriptor, const std::vector<uint8_t>& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PlayerDataFileRead ReadPlayerDataFile(const std::filesystem::path& file) {
  PlayerDataFileRead result;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return result;
  result.outcome = PlayerDataFileRead::Outcome::Refused;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    result.reason = ErrnoText("cannot open it");
    return result;
  }
  // Bytes after the record are ignored however many there are, so only its share is read.
  std::vector<uint8_t> bytes(largestRecord);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (stream.bad()) {
    result.reason = ErrnoText("cannot read it");
    return result;
  }
  bytes.resize(static_cast<size_t>(stream.gcount()));
  PlayerDataDecodeResult decoded = DecodePlayerData(bytes);
  if (!decoded.record) {
    result.reason = decoded.error;
    return result;
  }
  result.outcome = PlayerDataFileRead::Outcome::Loaded;
  result.record = *decoded.record;
  return result;
}

std::string WritePlayerDataFile(const std::filesystem::path& file, const PlayerData& record) {
  const std::vector<uint8_t> bytes = EncodePlayerData(record);
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::string temporary = (folder / (TemporaryPrefix(file) + std::string(temporaryUniquePart, 'X'))).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return ErrnoText("cannot create a temporary file in " + folder.string());
  std::string failure;
  if (!WriteAll(descriptor, bytes)) {
    failure = ErrnoText("cannot write " + temporary);
  } else if (::fsync(descriptor) != 0) {
    failure = ErrnoText("cannot flush " + temporary);
  }
  if (::close(descriptor) != 0 && failure.empty()) failure = ErrnoText("cannot close " + temporary);
  if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
    failure = ErrnoText("cannot replace " + file.string());
  }
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return failure;
  }
  // Makes the rename itself durable.
  if (const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
  return {};
}

void RemoveInterruptedSaves(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = TemporaryPrefix(file);
  const auto isUniquePart = [](std::string_view part) {
    return part.size() == temporaryUniquePart &&
           std::all_of(part.begin(), part.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  };
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Only names of exactly the form a save gives its temporary file: every other file
    // beside the save (a backup, a copy) is the player's.
    if (name.starts_with(prefix) && isUniquePart(std::string_view(name).substr(prefix.size())) &&
        entry.is_regular_file(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file) {
  std::error_code error;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::filesystem::path copy = file;
    copy += attempt == 1 ? ".damaged" : ".damaged-" + std::to_string(attempt);
    if (std::filesystem::exists(copy, error)) continue;
    if (std::filesystem::copy_file(file, copy, error)) return copy;
    return {};
  }
  return {};
}
