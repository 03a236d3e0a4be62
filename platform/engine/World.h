#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scheduler.h"

namespace engine {

// Owns every live object and runs the lifecycle rules:
// - Awake runs once, when the object is first active in the hierarchy (also for a
//   disabled component); OnEnable/OnDisable follow activation and the enabled flag.
// - Start runs once, before the component's first FixedUpdate or Update, only while
//   it is enabled on an active object.
// - Destroy is deferred to the end of the frame; handles read empty afterwards.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static bool exists();

  // A new active object at the root, or under a parent.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Takes over objects built elsewhere (a scene file, a template copy) and wakes the
  // active ones in list order. roots are the built objects without a parent, in order;
  // with a parent given they become its last children instead.
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
             GameObject* parent = nullptr);

  // Requests destruction at the end of the frame (after `delay` seconds of game time).
  void Destroy(Object* target, float delay = 0.0f);
  void DontDestroyOnLoad(GameObject* object);

  const std::vector<GameObject*>& Roots() const { return roots; }
  // By slash-separated names from a root, e.g. "Canvas/Panel/Button".
  GameObject* FindByPath(std::string_view path) const;
  GameObject* FindByInstanceId(int id) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The live components of type T, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    // Asked for every frame (the main camera, the player's parts): the components of each type
    // asked for are kept, those made since the last look checked once each.
    OfType& index = typeIndex[std::type_index(typeid(T))];
    for (; index.scanned < behaviours.size(); ++index.scanned) {
      Component* c = behaviours[index.scanned];
      // Whether a component is a T follows from its registered type: a failing cast walks the
      // class tree, and a scene load brings thousands of components to look at.
      c->Type();
      if (c->typeInfo) {
        auto [kind, fresh] = index.kinds.try_emplace(c->typeInfo, false);
        if (fresh) kind->second = dynamic_cast<T*>(c) != nullptr;
        if (!kind->second) continue;
      }
      if (T* typed = dynamic_cast<T*>(c)) index.found.push_back({c, typed});
    }
    std::vector<T*> found;
    for (const OfType::Entry& entry : index.found) {
      if (entry.component->isActiveAndEnabled()) found.push_back(static_cast<T*>(entry.typed));
    }
    return found;
  }
  size_t ObjectCount() const { return objects.size(); }

  Scheduler& scheduler() { return sequenceScheduler; }

  // Frame phases, called by the frame loop in this order.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDestroys();
  // Destroys every object that is not persistent (a scene being replaced).
  void DestroyScene();
  void SendApplicationQuit();

  // Called by GameObject and Component when their state changes.
  void OnParentChanged(GameObject& object, GameObject* oldParent);
  void OnActiveSelfChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnComponentAdded(Component& component);

 private:
  void Register(GameObject& object);
  void AddBehaviour(Component& component);
  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void Enable(Component& component);
  void Disable(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void RemoveDead();

  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> roots;
  std::unordered_map<int, GameObject*> byInstanceId;
  std::vector<Component*> behaviours;  // every component, in creation order
  // Of those, the ones whose type has its own Update, LateUpdate, FixedUpdate.
  std::vector<Component*> updating;
  std::vector<Component*> lateUpdating;
  std::vector<Component*> fixedUpdating;
  std::vector<Component*> startQueue;
  std::vector<Handle<Object>> pendingDestroy;
  struct DelayedDestroy {
    Handle<Object> target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy;
  Scheduler sequenceScheduler;
  bool anyDead = false;
  // FindObjectsOfType's components by type: those of the first `scanned` behaviours, each with
  // the component as that type.
  struct OfType {
    struct Entry {
      Component* component;
      void* typed;
    };
    std::vector<Entry> found;
    size_t scanned = 0;
    // Registered component types by whether they are of this type.
    std::unordered_map<const TypeInfo*, bool> kinds;
  };
  mutable std::unordered_map<std::type_index, OfType> typeIndex;
};

}  // namespace engine
