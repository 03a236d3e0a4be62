/*
 * Converts alignments to and from their scene names through one table, so reading and writing use
 * the same spelling. NameOf searches it by value, Read by exact, case-sensitive name.
 */
#include "platform/engine/ui/TextAlignment.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<TextAlignment, std::string_view>, 9> names{{
    {TextAlignment::TopLeft, "topLeft"},
    {TextAlignment::Top, "top"},
    {TextAlignment::TopRight, "topRight"},
    {TextAlignment::Left, "left"},
    {TextAlignment::Center, "center"},
    {TextAlignment::Right, "right"},
    {TextAlignment::BottomLeft, "bottomLeft"},
    {TextAlignment::Bottom, "bottom"},
    {TextAlignment::BottomRight, "bottomRight"},
}};

}  // namespace

std::string_view NameOf(TextAlignment alignment) {
  for (const auto& [value, name] : names) {
    if (value == alignment) return name;
  }
  // Reached only by a value outside the enum, since the table holds all nine.
  return "center";
}

void FieldCodec<TextAlignment>::Read(TextAlignment& field, const Json& json, LoadContext& context) {
  std::string text;
  FieldCodec<std::string>::Read(text, json, context);
  for (const auto& [value, name] : names) {
    if (name == text) {
      field = value;
      return;
    }
  }
  // No name matched: the field keeps its old value, and the error lists the accepted names in
  // table order.
  std::string known;
  for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.second);
  throw FieldError("unknown text alignment \"" + text + "\" (one of " + known + ")");
}

}  // namespace engine
