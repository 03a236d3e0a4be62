/*
 * Reads and writes a gun's prices as a JSON object through one shared table of field names, so
 * loading and saving use the same keys.
 */
#include "game/menus/WeaponCostHandler.h"

#include "game/menus/RecordCodec.h"

namespace {

const RecordCodec<WeaponCostHandler>& Codec() {
  // The chain of Field calls runs once, on first use; later calls return the finished table.
  static const RecordCodec<WeaponCostHandler> codec = RecordCodec<WeaponCostHandler>()
                                                          .Field("weaponCost", &WeaponCostHandler::weaponCost)
                                                          .Field("upgradeCost", &WeaponCostHandler::upgradeCost);
  return codec;
}

}  // namespace

void engine::FieldCodec<WeaponCostHandler>::Read(WeaponCostHandler& field, const Json& json, LoadContext& context) {
  Codec().Read(field, json, context);
}

engine::Json engine::FieldCodec<WeaponCostHandler>::Write(const WeaponCostHandler& field, SaveContext& context) {
  return Codec().Write(field, context);
}
