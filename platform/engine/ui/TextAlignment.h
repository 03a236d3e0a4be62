#pragma once
#include <string_view>

#include "platform/engine/FieldCodec.h"

namespace engine {

// Where a text sits inside its rect. Scene files write the lower-camel-case name:
// "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight".
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

std::string_view NameOf(TextAlignment alignment);

template <>
struct FieldCodec<TextAlignment> {
  static void Read(TextAlignment& field, const Json& json, LoadContext& context);
  static Json Write(TextAlignment field, SaveContext&) { return std::string(NameOf(field)); }
};

}  // namespace engine
