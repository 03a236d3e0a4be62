#pragma once
#include <vector>

#include "platform/engine/FieldCodec.h"

// What one gun of the armory costs: to buy it, and each of its five upgrades, indexed by the
// gun's upgrade level before the upgrade (0 to 4).
struct WeaponCostHandler {
  int weaponCost = 0;
  std::vector<int> upgradeCost;
};

template <>
struct engine::FieldCodec<WeaponCostHandler> {
  static void Read(WeaponCostHandler& field, const Json& json, LoadContext& context);
  static Json Write(const WeaponCostHandler& field, SaveContext& context);
};
