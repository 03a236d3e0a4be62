/*
 * Maintains the tree of objects, the components each one owns, lookup by path and messages sent by
 * method name. Parent and child links are plain pointers that SetParent changes together. Changes
 * to activity, parent or components are made first and then reported to the world, if the object
 * is in one, so the world sees the new state.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelfFlag == value) return;
  activeSelfFlag = value;
  if (world) world->OnActiveSelfChanged(*this);
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parentObject) return;
  // Walks up from the new parent. Putting A under its own grandchild C visits C, B, then A, and
  // leaves the tree unchanged.
  for (GameObject* p = newParent; p; p = p->parentObject) {
    if (p == this) return;  // would make a cycle
  }
  // The world position is kept, as a re-parented object stays where it is.
  const Vector3 worldPosition = transform.position();
  // Position and rotation are read before the links change and set again afterwards, when they are
  // worked out against the new parent. Scale is not carried over this way.
  const Quaternion worldRotation = transform.rotation();
  GameObject* oldParent = parentObject;
  if (oldParent) std::erase(oldParent->childObjects, this);
  parentObject = newParent;
  if (newParent) newParent->childObjects.push_back(this);
  transform.SetPosition(worldPosition);
  transform.SetRotation(worldRotation);
  if (world) world->OnParentChanged(*this, oldParent);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parentObject) o = o->parentObject;
  return o;
}

GameObject* GameObject::Find(std::string_view path) const { return FindAmong(childObjects, path); }

// Matches one path part per level and tries further candidates when a branch fails: for "a/b" with
// two objects named "a", the second is searched if the first has no "b". Objects awaiting
// destruction are passed over, along with everything below them.
GameObject* GameObject::FindAmong(const std::vector<GameObject*>& candidates, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* candidate : candidates) {
    if (candidate->name != first || candidate->IsDestroyRequested()) continue;
    if (slash == std::string_view::npos) return candidate;
    if (GameObject* found = candidate->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parentObject ? parentObject->Path() + "/" + name : name;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set before the world hears of the component, so code run from that call can
  // already use gameObject(). The returned pointer does not own it.
  raw->owner = this;
  componentList.push_back(std::move(component));
  if (world) world->OnComponentAdded(*raw);
  return raw;
}

void GameObject::SendMessage(std::string_view method, const Value& argument) {
  // Goes by index because a called method may add components, and growing the list could
  // invalidate iterators. Those added during the loop get the message too.
  for (size_t i = 0; i < componentList.size(); ++i) {
    Component& component = *componentList[i];
    if (component.IsDestroyRequested()) continue;
    const MethodInfo* target = component.Type().FindMethod(method);
    // The argument kind must match exactly; components that lack the method or take another kind
    // are skipped silently.
    if (target && target->argument == KindOf(argument)) target->call(component, argument);
  }
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& argument) {
  // Starts with this object itself. Each parent is looked up after the message is handled, so a
  // handler that re-parents the object changes the route.
  for (GameObject* o = this; o; o = o->parentObject) o->SendMessage(method, argument);
}

}  // namespace engine
