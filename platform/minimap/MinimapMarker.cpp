/*
 * Ties each marker kind to its text name and makes the component loadable from scene files. NameOf
 * serves both directions: Write returns its text, and Read tries the listed kinds until a name
 * equals the JSON string. The codec specialisation has to stand before the registration that uses
 * the kind field, so the order of these blocks matters.
 */
#include "platform/minimap/MinimapMarker.h"

#include <array>
#include <string>

#include "platform/engine/FieldCodec.h"

namespace minimap {
namespace {
// Read searches only this list, so a kind absent from it could be saved but not loaded again.
constexpr std::array kinds = {MinimapMarker::Kind::Enemy, MinimapMarker::Kind::Prisoner, MinimapMarker::Kind::Computer,
                              MinimapMarker::Kind::Truck, MinimapMarker::Kind::Objective};
}  // namespace

const char* MinimapMarker::NameOf(Kind kind) {
  switch (kind) {
    case Kind::Enemy:
      return "Enemy";
    case Kind::Prisoner:
      return "Prisoner";
    case Kind::Computer:
      return "Computer";
    case Kind::Truck:
      return "Truck";
    case Kind::Objective:
      return "Objective";
  }
  return "Enemy";
}

}  // namespace minimap

namespace engine {

template <>
struct FieldCodec<minimap::MinimapMarker::Kind> {
  static void Read(minimap::MinimapMarker::Kind& field, const Json& json, LoadContext&) {
    std::string known;
    for (const auto kind : minimap::kinds) {
      const char* name = minimap::MinimapMarker::NameOf(kind);
      if (json.is_string() && json.get<std::string>() == name) {
        field = kind;
        return;
      }
      // Names that did not match pile up for the error text; after two misses it holds "Enemy",
      // "Prisoner".
      known += (known.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    throw FieldError("expected one of " + known + ", found " + json.dump());
  }
  static Json Write(minimap::MinimapMarker::Kind field, SaveContext&) { return minimap::MinimapMarker::NameOf(field); }
};

}  // namespace engine

namespace minimap {
namespace {
const engine::Registration<MinimapMarker> registration("MinimapMarker", [](engine::TypeBuilder<MinimapMarker>& type) {
  type.Field("kind", &MinimapMarker::kind);
});
}  // namespace
}  // namespace minimap
