#pragma once
#include <cstdint>
#include <limits>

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

// Adds one to a counter of the record (sessions, videos watched). It stops at the largest
// value rather than wrapping round to a negative count.
inline void CountOneMore(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}
