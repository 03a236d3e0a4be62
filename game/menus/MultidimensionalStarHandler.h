#pragma once
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

// One gun's upgrade display in the armory: its five upgrade stars (star i is filled once the
// upgrade level exceeds i) and its stat bars (entries 0, 1, 2: damage, range, accuracy).
// Beside each bar, what the next upgrade adds: a bright bar under it reaching that much further
// and its text ("+3"); both empty once nothing more can be bought.
struct MultidimensionalStarHandler {
  std::vector<engine::Handle<engine::Image>> weaponStars;
  std::vector<engine::Handle<engine::Slider>> weaponStats;
  std::vector<engine::Handle<engine::Slider>> weaponGains;
  std::vector<engine::Handle<engine::Text>> weaponGainTexts;
};

template <>
struct engine::FieldCodec<MultidimensionalStarHandler> {
  static void Read(MultidimensionalStarHandler& field, const Json& json, LoadContext& context);
  static Json Write(const MultidimensionalStarHandler& field, SaveContext& context);
};
