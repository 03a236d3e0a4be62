#pragma once
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace engine {

// A bar with a value inside a range. The value is always within the range, also right after
// the range changes; the fill's right anchor follows it, the handle's anchors are put at it and
// the value text shows it. A finger dragging across the bar sets the value from its x within
// the bar's rect.
class Slider : public Selectable {
 public:
  Handle<RectTransform> fillRect;
  // Placed at the value along the bar: its horizontal anchors are set to the value's fraction.
  Handle<RectTransform> handleRect;
  // Shows the value with `valueDecimals` digits after the point.
  Handle<Text> valueText;
  int valueDecimals = 0;
  // Called whenever the value changes. A bound method that takes a number gets the new value
  // (the binding's own argument only stands for "a number"); others get their own argument.
  std::vector<Binding> onValueChanged;

  float minValue() const { return minimum; }
  float maxValue() const { return maximum; }
  bool wholeNumbers() const { return whole; }
  float value() const;
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  void SetMinValue(float newMin);
  void SetMaxValue(float newMax);
  void SetWholeNumbers(bool newWhole);
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);

  void OnEnable() override;
  void OnPointerDown(Vector2 point) override;
  void OnPointerMove(Vector2 point) override;

 private:
  // Rounded if whole numbers are asked for, then clamped to the range.
  float Constrain(float requested) const;
  // Stores the constrained request; a change from what was shown before is reported.
  void Store(float requested, float shown, bool notify);
  // A range change: keeps the value that was shown, then constrains it to the new range.
  template <class Change>
  void ChangeRange(Change change);
  // The fill, the handle and the value text, after the value.
  void UpdateFill();
  void Notify();
  void DragTo(Vector2 point);

  float minimum = 0.0f;
  float maximum = 1.0f;
  bool whole = false;
  // As stored; a scene file may give a value outside the range, which reads clamped.
  float stored = 0.0f;

  static const Registration<Slider> registration;
};

}  // namespace engine
