#include "platform/engine/ui/Image.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"

namespace engine {

// A member, so that the clamped fill can be a scene field.
const Registration<Image> Image::registration("Image", [](TypeBuilder<Image>& type) {
  type.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fill)
      .Field("preserveAspect", &Image::preserveAspect);
});

float Image::fillAmount() const { return std::clamp(fill, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fill = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine
