/*
 * Keeps built tiles in one list behind a mutex: Find stamps each hit from a growing counter, and
 * Store drops the entries with the lowest stamps until the new one fits.
 */
#include "platform/nav/NavTileCache.h"

#include <algorithm>
#include <mutex>

namespace nav {
namespace {

std::mutex cacheMutex;

}  // namespace

NavTileCache& NavTileCache::Shared() {
  static NavTileCache cache;
  return cache;
}

std::optional<std::vector<std::uint8_t>> NavTileCache::Find(const TileKey& key) {
  // Hashed before locking, so threads do not wait on each other's hashing.
  const std::uint64_t hash = key.Hash();
  const std::lock_guard lock(cacheMutex);
  for (Entry& entry : entries) {
    if (entry.hash == hash && entry.key == key) {
      entry.lastUse = ++uses;
      // Copied while the lock is held, as another thread's Store may drop the entry right after.
      return entry.data;
    }
  }
  return std::nullopt;
}

void NavTileCache::Store(TileKey key, std::vector<std::uint8_t> data) {
  const std::uint64_t hash = key.Hash();
  const size_t bytes = key.size() + data.size();
  // One larger than the whole budget is not kept, and costs the others nothing.
  if (bytes > budget) return;
  const std::lock_guard lock(cacheMutex);
  while (!entries.empty() && heldBytes + bytes > budget) {
    const auto oldest = std::min_element(entries.begin(), entries.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    // Must match what Store added for the entry, key and data, or the total would drift.
    heldBytes -= oldest->key.size() + oldest->data.size();
    entries.erase(oldest);
  }
  heldBytes += bytes;
  entries.push_back(Entry{hash, std::move(key), std::move(data), ++uses});
}

void NavTileCache::Clear() {
  const std::lock_guard lock(cacheMutex);
  entries.clear();
  heldBytes = 0;
}

}  // namespace nav
