/*
 * Converts an objective to and from a JSON object holding two lists of strings, with errors that
 * name the entry at fault.
 */
#include "game/missions/ObjectiveRecord.h"

void engine::FieldCodec<ObjectiveRecord>::Read(ObjectiveRecord& field, const Json& json, LoadContext& context) {
  if (!json.is_object()) ThrowExpected("{\"objectiveHeading\": [...], \"objectiveText\": [...]}", json);
  // Filled aside and moved into the field only at the end, so a throw half way leaves the field
  // unchanged. An entry the JSON omits stays an empty list.
  ObjectiveRecord record;
  for (const auto& [name, value] : json.items()) {
    auto* list = name == "objectiveHeading" ? &record.objectiveHeading
                 : name == "objectiveText"  ? &record.objectiveText
                                            : nullptr;
    if (!list) throw FieldError("unknown entry \"" + name + "\"; an objective has objectiveHeading and objectiveText");
    try {
      FieldCodec<std::vector<std::string>>::Read(*list, value, context);
    } catch (const FieldError& error) {
      throw FieldError(name + ": " + error.what());
    }
  }
  field = std::move(record);
}

engine::Json engine::FieldCodec<ObjectiveRecord>::Write(const ObjectiveRecord& field, SaveContext&) {
  return Json{{"objectiveHeading", field.objectiveHeading}, {"objectiveText", field.objectiveText}};
}
