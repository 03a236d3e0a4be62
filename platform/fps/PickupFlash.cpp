/*
 * Fades a tint and a line of text from one stored strength, which Flash sets to 1 and Update runs
 * down to 0. Apply turns that strength into the two alphas, so it follows each change. It also
 * runs once at Awake, where strength 0 hides both whatever colours the scene gave them.
 */
#include "platform/fps/PickupFlash.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace fps {
namespace {

const engine::Registration<PickupFlash> registration("PickupFlash", [](engine::TypeBuilder<PickupFlash>& type) {
  type.Field("tint", &PickupFlash::tint)
      .Field("label", &PickupFlash::label)
      .Field("duration", &PickupFlash::duration)
      .Field("tintAlpha", &PickupFlash::tintAlpha)
      .Check([](const PickupFlash& flash, engine::CheckReport& report) {
        // Update divides by the duration; the negated test refuses NaN as well.
        if (!(flash.duration > 0.0f)) report.Problem("duration", "must be above 0 seconds");
        if (flash.tint && !flash.tint->GetComponent<engine::Image>()) {
          report.Problem("tint", "\"" + flash.tint->name + "\" has no Image");
        }
        if (flash.label && !flash.label->GetComponent<engine::Text>()) {
          report.Problem("label", "\"" + flash.label->name + "\" has no Text");
        }
      });
});

}  // namespace

void PickupFlash::Awake() { Apply(); }

void PickupFlash::Flash(const std::string& text, const engine::Color& color) {
  shown = 1.0f;
  colour = color;
  if (label) {
    if (auto* line = label->GetComponent<engine::Text>()) line->text = text;
  }
  Apply();
}

void PickupFlash::Update() {
  if (shown <= 0.0f) return;
  // At 1.4 seconds, a frame of 0.014 takes off 0.01. The clamp ends on exactly 0, and the Apply
  // after it clears both alphas before the early return takes over.
  shown = std::max(0.0f, shown - engine::Time::deltaTime() / duration);
  Apply();
}

void PickupFlash::Apply() const {
  if (tint) {
    if (auto* image = tint->GetComponent<engine::Image>()) {
      // Squared, so the tint fades ahead of the text: at half strength 0.22 has become 0.055.
      image->color = engine::Color{colour.r, colour.g, colour.b, tintAlpha * shown * shown};
    }
  }
  if (label) {
    if (auto* line = label->GetComponent<engine::Text>()) {
      // The text stays readable most of the flash, then fades quickly.
      line->color = engine::Color{colour.r, colour.g, colour.b, std::min(1.0f, shown * 3.0f)};
    }
  }
}

}  // namespace fps
