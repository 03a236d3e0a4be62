/*
 * Keeps a slider's value inside its range and mirrors it in the fill, the handle and the text.
 * Setters, range changes and drags all end in Store, which constrains the request, refreshes the
 * visuals and then calls the bindings if the value changed. The stored number may lie outside the
 * range after loading, so reads go through value().
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

// A member, so that the range and the value can be scene fields and still stay consistent.
const Registration<Slider> Slider::registration("Slider", [](TypeBuilder<Slider>& type) {
  type.Inherit<Selectable>()
      .Field("minValue", &Slider::minimum)
      .Field("maxValue", &Slider::maximum)
      .Field("wholeNumbers", &Slider::whole)
      .Field("value", &Slider::stored)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("valueText", &Slider::valueText)
      .Field("valueDecimals", &Slider::valueDecimals)
      .Field("onValueChanged", &Slider::onValueChanged);
});

float Slider::value() const { return Constrain(stored); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 4 gives
  // 0.6.
  if (maximum == minimum) return 0.0f;
  return (value() - minimum) / (maximum - minimum);
}

float Slider::Constrain(float requested) const {
  // Rounding comes before the clamp, so it cannot push the value past a fractional limit.
  const float rounded = whole ? std::round(requested) : requested;
  // A reversed range (min above max) is still a range.
  return std::clamp(rounded, std::min(minimum, maximum), std::max(minimum, maximum));
}

template <class Change>
void Slider::ChangeRange(Change change) {
  // Read before the change, because value() depends on the range: 0.8 under a new maximum of 0.5
  // is stored as 0.5 and reported as a change from 0.8.
  const float shown = value();
  change();
  Store(shown, shown, true);
}

void Slider::SetMinValue(float newMin) {
  ChangeRange([&] { minimum = newMin; });
}

void Slider::SetMaxValue(float newMax) {
  ChangeRange([&] { maximum = newMax; });
}

void Slider::SetWholeNumbers(bool newWhole) {
  ChangeRange([&] { whole = newWhole; });
}

void Slider::SetValue(float newValue) { Store(newValue, value(), true); }

void Slider::SetValueWithoutNotify(float newValue) { Store(newValue, value(), false); }

void Slider::Store(float requested, float shown, bool notify) {
  stored = Constrain(requested);
  UpdateFill();
  // Comes after UpdateFill, so bound methods already find the new value on screen.
  if (notify && stored != shown) Notify();
}

void Slider::UpdateFill() {
  const float fraction = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = fraction;
  // Both anchors get the same fraction, which pins the handle to a point and leaves its width to
  // sizeDelta.
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = fraction;
  if (Text* text = valueText.Get()) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.*f", std::clamp(valueDecimals, 0, 6), static_cast<double>(value()));
    text->text = shown;
  }
}

void Slider::Notify() {
  const float current = value();
  // A copy, so that a bound method may edit onValueChanged without disturbing this loop.
  const std::vector<Binding> bindings = onValueChanged;
  for (const Binding& binding : bindings) {
    Component* target = binding.target.Get();
    if (!target) continue;
    const MethodInfo* method = target->Type().FindMethod(binding.method);
    if (!method) continue;
    method->call(*target, method->argument == ValueKind::Float ? Value(current) : binding.argument);
  }
}

// Brings the visuals in line with the loaded value without calling the bindings.
void Slider::OnEnable() { UpdateFill(); }

void Slider::OnPointerDown(Vector2 point) { DragTo(point); }

void Slider::OnPointerMove(Vector2 point) { DragTo(point); }

void Slider::DragTo(Vector2 point) {
  if (!interactable) return;
  const Rect bar = RectTransform::RectOf(gameObject());
  // A bar from x 100, 200 wide, touched at 150 gives 0.25, which is 2 in a range of 0 to 8. A bar
  // without width gives the minimum.
  const float fraction = bar.width > 0.0f ? std::clamp((point.x - bar.x) / bar.width, 0.0f, 1.0f) : 0.0f;
  SetValue(minValue() + fraction * (maxValue() - minValue()));
}

}  // namespace engine
