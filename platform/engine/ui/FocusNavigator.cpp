/*
 * Keeps a single focused widget and works out afresh, on each request, which widgets can take the
 * focus. Moving and submitting act on the current focus only if it is still among those
 * candidates; otherwise they just place it. Cancelling ignores the focus and goes through the
 * groups, and the start of a frame clears a focus that has become unreachable.
 */
#include "platform/engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/FocusGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

namespace engine {
namespace {

// How much a widget off to the side of a direction counts against it, per pixel, compared
// with a pixel along it: the focus goes to the row or column the pad points at.
constexpr float sidewaysWeight = 2.0f;

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine(engine) {}

Vector2 FocusNavigator::CentreOf(const Selectable& widget) { return RectTransform::RectOf(widget.gameObject()).Center(); }

bool FocusNavigator::Reachable(const Selectable& widget) const { return engine.Service<EventSystem>().Reachable(widget); }

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates() const {
  std::vector<Candidate> found;
  for (const FocusGroup* group : engine.world().FindObjectsOfType<FocusGroup>()) {
    for (Selectable* widget : group->gameObject().GetComponentsInChildren<Selectable>()) {
      // Nested groups both list the widgets of the inner one, so duplicates are skipped here,
      // before the costlier hit test in Reachable.
      if (IsCandidate(found, widget) || !Reachable(*widget)) continue;
      found.push_back({widget, CentreOf(*widget)});
    }
  }
  return found;
}

bool FocusNavigator::IsCandidate(const std::vector<Candidate>& candidates, const Selectable* widget) const {
  return std::any_of(candidates.begin(), candidates.end(), [widget](const Candidate& c) { return c.widget == widget; });
}

bool FocusNavigator::Engaged() const { return !Candidates().empty(); }

void FocusNavigator::SetFocus(Selectable* widget) {
  // The old flag is cleared before the new one is set, so focusing the same widget again leaves it
  // true.
  if (Selectable* old = focus.Get()) old->hasFocus = false;
  focus = widget;
  if (widget) widget->hasFocus = true;
}

bool FocusNavigator::FocusFirst(const std::vector<Candidate>& candidates) {
  if (candidates.empty()) return false;
  for (const FocusGroup* group : engine.world().FindObjectsOfType<FocusGroup>()) {
    // A firstSelected that is covered or disabled is not a candidate, so the next group's is tried
    // before falling back to the first candidate.
    if (group->firstSelected && IsCandidate(candidates, group->firstSelected.Get())) {
      SetFocus(group->firstSelected.Get());
      return true;
    }
  }
  SetFocus(candidates.front().widget);
  return true;
}

void FocusNavigator::Move(Vector2 direction) {
  // A zero vector has no direction and could not be normalized below.
  if (glm::length(direction) <= 0.0f) return;
  const std::vector<Candidate> candidates = Candidates();
  Selectable* current = focus.Get();
  if (!current || !IsCandidate(candidates, current)) {
    FocusFirst(candidates);
    return;
  }
  // Only a mostly horizontal push changes the value; a vertical or exactly diagonal one moves the
  // focus on, so a slider does not trap it. With a range of 0 to 5 and no whole numbers, each push
  // changes it by 0.5.
  if (auto* slider = dynamic_cast<Slider*>(current); slider && std::fabs(direction.x) > std::fabs(direction.y)) {
    const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
    slider->SetValue(slider->value() + (direction.x > 0.0f ? step : -step));
    return;
  }
  const Vector2 way = glm::normalize(direction);
  const Vector2 from = CentreOf(*current);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& candidate : candidates) {
    const Vector2 offset = candidate.centre - from;
    const float along = glm::dot(offset, way);
    // Widgets behind, level with or less than a pixel ahead of the current one are not in this
    // direction.
    if (candidate.widget == current || along < 1.0f) continue;
    const float sideways = glm::length(offset - way * along);
    // Lower is better. Pushing right, a widget 100 pixels straight ahead scores 100, while one 60
    // ahead and 30 to the side scores 60 + 2 * 30 = 120 and loses, although it is closer. On a tie
    // the earlier candidate stays.
    const float score = along + sidewaysWeight * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = candidate.widget;
    }
  }
  // With nothing that way the focus stays where it is.
  if (best) SetFocus(best);
}

void FocusNavigator::Submit() {
  const std::vector<Candidate> candidates = Candidates();
  Selectable* current = focus.Get();
  if (!current || !IsCandidate(candidates, current)) {
    FocusFirst(candidates);
    return;
  }
  // A focused widget that is not a Button, such as a slider, ignores submit.
  if (auto* button = dynamic_cast<Button*>(current)) button->Press();
}

void FocusNavigator::Cancel() {
  // A group inside another (a dialogue in its panel) comes after it: its own button first. A
  // cancel button covered by something else is out of reach.
  const std::vector<FocusGroup*> groups = engine.world().FindObjectsOfType<FocusGroup>();
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (Button* button = (*group)->cancelButton.Get(); button && Reachable(*button)) {
      button->Press();
      return;
    }
  }
}

void FocusNavigator::BeginFrame() {
  Selectable* current = focus.Get();
  if (!current) return;
  const FocusGroup* group = current->gameObject().GetComponentInParent<FocusGroup>();
  // Clearing through SetFocus also resets the widget's hasFocus; the next Move or Submit then
  // places the focus anew.
  if (!group || !group->isActiveAndEnabled() || !Reachable(*current)) SetFocus(nullptr);
}

}  // namespace engine
