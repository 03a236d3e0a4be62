/*
 * Lets the engine load and save a gun's upgrade display as a JSON object. One shared table pairs
 * each JSON key with its record member, and reading and writing both go through it, so the two
 * directions can't disagree about a key.
 */
#include "game/menus/MultidimensionalStarHandler.h"

#include "game/menus/RecordCodec.h"

namespace {

const RecordCodec<MultidimensionalStarHandler>& Codec() {
  // Built on the first call and then kept, so it is ready whenever a load or save needs it,
  // whatever order the static objects of the program's source files are initialized in.
  static const RecordCodec<MultidimensionalStarHandler> codec =
      RecordCodec<MultidimensionalStarHandler>()
          .Field("weaponStars", &MultidimensionalStarHandler::weaponStars)
          .Field("weaponStats", &MultidimensionalStarHandler::weaponStats)
          .Field("weaponGains", &MultidimensionalStarHandler::weaponGains)
          .Field("weaponGainTexts", &MultidimensionalStarHandler::weaponGainTexts);
  return codec;
}

}  // namespace

void engine::FieldCodec<MultidimensionalStarHandler>::Read(MultidimensionalStarHandler& field, const Json& json,
                                                           LoadContext& context) {
  Codec().Read(field, json, context);
}

engine::Json engine::FieldCodec<MultidimensionalStarHandler>::Write(const MultidimensionalStarHandler& field,
                                                                    SaveContext& context) {
  return Codec().Write(field, context);
}
