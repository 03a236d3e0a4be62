/*
 * Registers a text's own fields on top of those it inherits from Graphic.
 */
#include "platform/engine/ui/Text.h"

namespace engine {
namespace {

const Registration<Text> registration("Text", [](TypeBuilder<Text>& type) {
  type.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
});

}  // namespace
}  // namespace engine
