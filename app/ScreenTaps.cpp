/*
 * Turns a widget's path into pointer events at the widget's centre. Tapping and pressing first
 * pass one shared check, which also yields the point to touch; a refusal comes back as text and
 * sends no event. An accepted tap or press takes the next pointer number, and a press keeps its
 * number under the path so that a later release lifts that same finger.
 */
#include "app/ScreenTaps.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace {

engine::Vector2 CentreOf(engine::GameObject& target) { return engine::RectTransform::RectOf(target).Center(); }

}  // namespace

std::optional<std::string> ScreenTaps::WhyNotTappable(const std::string& path) const {
  engine::Vector2 centre;
  return Reach(path, centre);
}

std::optional<std::string> ScreenTaps::Reach(const std::string& path, engine::Vector2& centre) const {
  engine::GameObject* target = engine.world().FindByPath(path);
  if (!target) return "no object \"" + path + "\" in scene \"" + engine.scenes().activeSceneName() + "\"";
  if (!target->activeInHierarchy()) return "\"" + path + "\" cannot be tapped: it is hidden";
  centre = CentreOf(*target);
  engine::GameObject* hit = engine.Service<engine::EventSystem>().HitTest(centre);
  bool reaches = false;
  // The hit may be a child of the widget, such as the label on a button, so the walk goes up the
  // parents looking for the target. With nothing hit the loop does not run, and the refusal names
  // "nothing".
  for (engine::GameObject* o = hit; o; o = o->parent()) reaches = reaches || o == target;
  if (!reaches) {
    return "\"" + path + "\" cannot be tapped: it is covered by \"" + (hit ? hit->Path() : std::string("nothing")) +
           "\"";
  }
  const engine::Selectable* receiver = engine::EventSystem::ReceiverOf(hit);
  if (!receiver || !receiver->interactable) return "\"" + path + "\" cannot be tapped: it is not interactable";
  return std::nullopt;
}

std::optional<std::string> ScreenTaps::Tap(const std::string& path) {
  engine::Vector2 centre;
  if (auto why = Reach(path, centre)) return why;
  auto& events = engine.Service<engine::EventSystem>();
  const int pointer = nextPointer++;
  events.PointerDown(pointer, centre);
  events.PointerUp(pointer, centre);
  return std::nullopt;
}

std::optional<std::string> ScreenTaps::Press(const std::string& path) {
  engine::Vector2 centre;
  if (auto why = Reach(path, centre)) return why;
  held[path] = nextPointer;
  engine.Service<engine::EventSystem>().PointerDown(nextPointer++, centre);
  return std::nullopt;
}

std::optional<std::string> ScreenTaps::Release(const std::string& path) {
  engine::GameObject* target = engine.world().FindByPath(path);
  if (!target) return "no object \"" + path + "\" in scene \"" + engine.scenes().activeSceneName() + "\"";
  auto it = held.find(path);
  if (it == held.end()) return "\"" + path + "\" is not pressed";
  // The finger lifts where the widget is now, even if it has moved since the press. Reach is not
  // asked, so a widget covered in the meantime can still be released.
  engine.Service<engine::EventSystem>().PointerUp(it->second, CentreOf(*target));
  held.erase(it);
  return std::nullopt;
}
