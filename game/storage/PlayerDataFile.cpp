#include "game/storage/PlayerDataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/storage/PlayerDataCodec.h"

namespace {

// Bigger than any record this game writes; a larger file is not ours and is not read whole.
constexpr std::uintmax_t largestAcceptedFile = 64 * 1024;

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
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  result.outcome = PlayerDataFileRead::Outcome::Refused;
  if (error) {
    result.reason = "cannot read its size: " + error.message();
    return result;
  }
  if (size > largestAcceptedFile) {
    result.reason = "it is " + std::to_string(size) + " bytes, far more than a save record";
    return result;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    result.reason = ErrnoText("cannot open it");
    return result;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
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
  std::string temporary = (folder / (file.filename().string() + ".XXXXXX")).string();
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
  const std::string prefix = file.filename().string() + ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // mkstemp's names: the prefix and six characters; ".damaged" copies are never touched.
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && name.find("damaged") == std::string::npos) {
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
