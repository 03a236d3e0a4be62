#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/storage/PlayerData.h"

// The save file is one .NET BinaryFormatter (MS-NRBF) stream holding a single
// [Serializable] PlayerData, so saves interchange with programs that use .NET's standard binary serialiser.
// The decoder accepts only that exact shape; anything else is refused with a
// reason, never guessed at.

// The longest string (library, class or member name) the decoder accepts.
inline constexpr std::size_t kPlayerDataMaxStringBytes = 1024;

// Either the decoded record, or why the stream was refused: "offset N: what".
struct PlayerDataDecodeResult {
  std::optional<PlayerData> record;
  std::string error;  // empty exactly when record is set
};

std::vector<uint8_t> EncodePlayerData(const PlayerData& record);

// Bytes after the stream's MessageEnd are ignored, as .NET ignores them.
PlayerDataDecodeResult DecodePlayerData(std::span<const uint8_t> bytes);
