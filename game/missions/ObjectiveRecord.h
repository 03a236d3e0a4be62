#pragma once
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

// One level's objective, as the level's designer wrote it: the heading (only the first entry is
// shown) and the pages of the objective dialogue, in display order. Written in scene files as
// {"objectiveHeading": [TEXT, ...], "objectiveText": [TEXT, ...]}.
struct ObjectiveRecord {
  std::vector<std::string> objectiveHeading;
  std::vector<std::string> objectiveText;
};

// The campaigns' record types: the same two fields.
using MultiDimensionalObjectivesForCity = ObjectiveRecord;
using MultiDimensionalObjectivesForDesert = ObjectiveRecord;

template <>
struct engine::FieldCodec<ObjectiveRecord> {
  static void Read(ObjectiveRecord& field, const Json& json, LoadContext& context);
  static Json Write(const ObjectiveRecord& field, SaveContext& context);
};
