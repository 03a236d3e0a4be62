#pragma once
#include <cstdint>

// The player's save record. The member names and their order are part of the
// save file (the misspelt "curentReachedLevel" included), so never rename or
// reorder them.
struct PlayerData {
  int32_t curentReachedLevel = 0;
  int32_t extraHealth = 50;
  int32_t noPlayedGames = 0;
  int32_t totalWatchedRewardAds = 0;
  int32_t dataversion = 1;
  int32_t noCustomSession = 0;

  bool operator==(const PlayerData&) const = default;
};
