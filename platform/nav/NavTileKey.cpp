#include "platform/nav/NavTileKey.h"

#include <algorithm>

namespace nav {
namespace {

// The finaliser of MurmurHash3: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdull;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ull;
  return value ^ (value >> 33);
}

}  // namespace

std::uint64_t TileKey::Hash() const {
  // FNV-1a: in the cache the hash only picks the candidates; a hit compares every byte.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : inputs) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

TileFingerprint TileKey::Fingerprint() const {
  // A second hash unlike the first: eight bytes at a time, each word mixed before it is folded in.
  std::uint64_t second = Mix(inputs.size() ^ 0x9e3779b97f4a7c15ull);
  for (size_t at = 0; at < inputs.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, inputs.data() + at, std::min<size_t>(8, inputs.size() - at));
    second = Mix(second ^ Mix(word + at));
  }
  return TileFingerprint{Hash(), second, inputs.size()};
}

}  // namespace nav
