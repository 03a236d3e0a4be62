/*
 * Saves built tiles to a file and brings them back into a map that is searched by fingerprint.
 * Write and Load mirror each other field by field, so a change to one needs the same change in the
 * other and a new format number. Load checks the whole file before it adds a tile to the map.
 * Nothing here locks, so Load and Clear must not run while build threads call Find.
 */
#include "platform/nav/NavTileBake.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>

#include "platform/engine/FileText.h"

namespace nav {
namespace {

// The file: the magic, the format, Detour's tile version, the tile count; per tile its
// fingerprint (three 64-bit words), its data size and data; last an FNV-1a checksum of all
// that comes before it. Numbers in the machine's byte order, as Detour's tile data is.
constexpr char magic[8] = {'N', 'A', 'V', 'T', 'I', 'L', 'E', 'S'};
constexpr std::uint32_t format = 1;
// 8 + 3 * 4 = 20 bytes.
constexpr size_t headerSize = sizeof magic + 3 * sizeof(std::uint32_t);

std::uint64_t Checksum(const std::uint8_t* bytes, size_t count) {
  std::uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Appends the value's raw bytes, so T must be a plain type of fixed width that Load reads back at
// the same size.
template <class T>
void Put(std::vector<std::uint8_t>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads what the file holds after the header, bounds checked.
class Reader {
 public:
  // End is where the checksum begins, so that its bytes are not taken for a tile.
  Reader(const std::vector<std::uint8_t>& bytes, size_t end) : bytes(bytes), end(end) {}
  template <class T>
  bool Get(T& value) {
    // Compares with what is left instead of adding to at, which could overflow for a huge count.
    // On failure neither the value nor the position changes.
    if (end - at < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  bool Get(std::vector<std::uint8_t>& data, size_t count) {
    // Checked before anything is allocated, so a wrong size in the file costs no memory.
    if (end - at < count) return false;
    data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
    return true;
  }
  // Not bounds checked: the caller must know that the bytes are there.
  void Skip(size_t count) { at += count; }
  bool AtEnd() const { return at == end; }

 private:
  const std::vector<std::uint8_t>& bytes;
  size_t end;
  size_t at = 0;
};

}  // namespace

NavTileBake& NavTileBake::Shared() {
  static NavTileBake bake;
  return bake;
}

std::filesystem::path NavTileBake::FileFor(const std::filesystem::path& sceneFile) {
  return sceneFile.parent_path().parent_path() / "nav" / (sceneFile.stem().string() + ".navtiles");
}

std::optional<std::string> NavTileBake::Load(const std::filesystem::path& file) {
  std::error_code error;
  // Asked before the name is recorded, so a file that appears later is still read. With the error
  // code, a path that cannot be examined counts as absent and does not throw.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  const std::string name = file.lexically_normal().string();
  // Read once, usable or not: a damaged file is said once, not at every level load.
  if (!readFiles.insert(name).second) return std::nullopt;
  const std::optional<std::string> text = engine::ReadFileText(file);
  if (!text) return name + ": cannot be read";
  const std::vector<std::uint8_t> bytes(text->begin(), text->end());
  const auto damaged = [&](const std::string& why) { return name + ": damaged (" + why + "); its levels build their navigation as they load"; };
  if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
    return name + ": not a navigation bake (it does not start with \"NAVTILES\")";
  }
  // At least 20 + 8 = 28 bytes, the size of a bake with no tiles. This also keeps the subtraction
  // below from wrapping.
  if (bytes.size() < headerSize + sizeof(std::uint64_t)) return damaged("it ends inside its header");
  const size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (stored != Checksum(bytes.data(), body)) return damaged("its checksum does not match what it holds");

  Reader reader(bytes, body);
  reader.Skip(sizeof magic);
  std::uint32_t fileFormat = 0, detourVersion = 0, count = 0;
  // The results can be ignored, as the length check above has made sure of all 20 header bytes.
  reader.Get(fileFormat);
  reader.Get(detourVersion);
  reader.Get(count);
  if (fileFormat != format || detourVersion != static_cast<std::uint32_t>(DT_NAVMESH_VERSION)) {
    return name + ": baked by another build (format " + std::to_string(fileFormat) + ", tile version " +
           std::to_string(detourVersion) + "; this one reads " + std::to_string(format) + " and " +
           std::to_string(DT_NAVMESH_VERSION) + "): run fps --bake-navigation";
  }
  // Gathered aside, so that damage found at a later tile leaves the map as it was.
  std::vector<Tile> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    Tile tile;
    std::uint32_t size = 0;
    // Must follow the order of Write. The checks stop at the first failure, so size has been read
    // by the time it is used for the data.
    if (!reader.Get(tile.fingerprint.first) || !reader.Get(tile.fingerprint.second) ||
        !reader.Get(tile.fingerprint.size) || !reader.Get(size) || !reader.Get(tile.data, size)) {
      return damaged("tile " + std::to_string(i + 1) + " of " + std::to_string(count) + " runs past its end");
    }
    read.push_back(std::move(tile));
  }
  if (!reader.AtEnd()) return damaged("it holds more than its " + std::to_string(count) + " tiles");
  // When two bakes hold the same tile, the one loaded last stays.
  for (Tile& tile : read) tiles.insert_or_assign(tile.fingerprint, std::move(tile.data));
  return std::nullopt;
}

std::optional<std::string> NavTileBake::Write(const std::filesystem::path& file, const std::vector<Tile>& tiles) {
  std::vector<std::uint8_t> bytes(magic, magic + sizeof magic);
  Put(bytes, format);
  Put(bytes, static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  // The cast fixes the width at the four bytes Load expects, where size_t may have eight.
  Put(bytes, static_cast<std::uint32_t>(tiles.size()));
  for (const Tile& tile : tiles) {
    Put(bytes, tile.fingerprint.first);
    Put(bytes, tile.fingerprint.second);
    Put(bytes, tile.fingerprint.size);
    Put(bytes, static_cast<std::uint32_t>(tile.data.size()));
    bytes.insert(bytes.end(), tile.data.begin(), tile.data.end());
  }
  // The checksum is computed before Put appends it, so it covers all but itself.
  Put(bytes, Checksum(bytes.data(), bytes.size()));

  // Written beside and moved over the old file, so a bake cut short never replaces a whole one.
  std::error_code error;
  // A failure here is not looked at, since opening the file below then fails too.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path writing = file.string() + ".writing";
  {
    // Truncating discards what an interrupted write left behind. The block closes the stream
    // before the rename, which some platforms refuse for an open file.
    std::ofstream stream(writing, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream.flush()) {
      std::filesystem::remove(writing, error);
      return file.string() + ": cannot be written";
    }
  }
  std::filesystem::rename(writing, file, error);
  if (error) {
    std::filesystem::remove(writing, error);
    return file.string() + ": cannot be written";
  }
  return std::nullopt;
}

// Null means not held; a pointer to an empty vector means held, with nothing to walk on. The
// pointer lasts until Clear, as the map does not move its elements when it grows.
const std::vector<std::uint8_t>* NavTileBake::Find(const TileKey& key) const {
  if (tiles.empty()) return nullptr;
  const auto found = tiles.find(key.Fingerprint());
  return found == tiles.end() ? nullptr : &found->second;
}

void NavTileBake::Clear() {
  tiles.clear();
  // Without this, Load would skip the files it has read before and the map would stay empty.
  readFiles.clear();
}

}  // namespace nav
