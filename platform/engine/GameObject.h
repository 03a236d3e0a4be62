#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Value.h"

namespace engine {

class World;

// A node of the scene: name, tag, layer, active flag, parent, children, transform and
// components. Created and owned by the World (World::CreateObject, scene files, Instantiate).
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{*this};

  bool activeSelf() const { return activeSelfFlag; }
  // Itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchyFlag; }
  void SetActive(bool value);
  bool CompareTag(std::string_view other) const { return tag == other; }

  GameObject* parent() const { return parentObject; }
  const std::vector<GameObject*>& children() const { return childObjects; }
  void SetParent(GameObject* newParent);
  GameObject* root();
  // A descendant by slash-separated names, e.g. "Panel/StartButton".
  GameObject* Find(std::string_view path) const;
  // The object at a slash-separated path whose first name is one of `candidates`.
  static GameObject* FindAmong(const std::vector<GameObject*>& candidates, std::string_view path);
  // Names from the root down, e.g. "Canvas/Panel/StartButton".
  std::string Path() const;

  // True once the object is part of the live world (not a scene still being built).
  bool InWorld() const { return world != nullptr; }
  bool persistent() const { return persistentFlag; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : componentList) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyRequested()) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : componentList) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyRequested()) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : childObjects) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

  // Calls the registered method of that name on every component of this object that
  // has one; no receiver is required. Upwards also asks each parent in turn.
  void SendMessage(std::string_view method, const Value& argument = {});
  void SendMessageUpwards(std::string_view method, const Value& argument = {});

 private:
  friend class World;
  friend class SceneBuilder;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (GameObject* child : childObjects) child->CollectInChildren(found, includeInactive);
  }

  World* world = nullptr;
  GameObject* parentObject = nullptr;
  std::vector<GameObject*> childObjects;
  std::vector<std::unique_ptr<Component>> componentList;
  bool activeSelfFlag = true;
  bool activeInHierarchyFlag = false;
  bool persistentFlag = false;
};

}  // namespace engine
