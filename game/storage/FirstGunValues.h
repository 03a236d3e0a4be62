#pragma once
#include <array>

// What each of the armory's six guns is worth on a new installation: the stats the menu stores
// at the first start, and the accuracy the levels' guns are tuned for (their spread in the
// scenes is the spread at this accuracy).
struct GunValues {
  int damage, range, accuracy;
};
inline constexpr std::array<GunValues, 6> firstGunValues{{
    {20, 27, 27}, {30, 30, 30}, {35, 34, 39}, {40, 37, 42}, {100, 27, 27}, {100, 160, 160}}};
