/*
 * Owns the game objects and drives the life of their components: Awake, OnEnable, Start, the
 * update phases, OnDisable and OnDestroy. Activation walks an object's components and then its
 * children, and enabling a component queues its Start for RunPendingStarts. Destruction has two
 * stages: DestroyNow makes the callbacks and marks, and RemoveDead later frees what is marked.
 * Between the two, raw pointers in the lists stay valid, so the loops can go on by index while
 * callbacks create or destroy things.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {
World* currentWorld = nullptr;
}

World::World() { currentWorld = this; }

World::~World() {
  // Everything goes, persistent services included: the process is ending.
  for (auto& object : objects) object->persistentFlag = false;
  DestroyScene();
  // A world created later may have taken over as the current one; it is then left in place.
  if (currentWorld == this) currentWorld = nullptr;
}

// Needs a living world; exists() tells whether there is one.
World& World::current() { return *currentWorld; }
bool World::exists() { return currentWorld != nullptr; }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  objects.push_back(std::move(object));
  Register(*raw);
  if (parent) {
    raw->parentObject = parent;
    parent->childObjects.push_back(raw);
  } else {
    roots.push_back(raw);
  }
  // Comes last, so that callbacks find the object registered and linked. Under an inactive parent
  // it stays inactive until the parent's activation reaches it.
  if (!parent || parent->activeInHierarchy()) Activate(*raw);
  return raw;
}

void World::Register(GameObject& object) {
  object.world = this;
  byInstanceId[object.GetInstanceID()] = &object;
  for (auto& component : object.componentList) AddBehaviour(*component);
}

void World::AddBehaviour(Component& component) {
  behaviours.push_back(&component);
  // A type not registered (made only in code) is called in every phase.
  const TypeInfo& type = component.Type();
  if (type.updates) updating.push_back(&component);
  if (type.lateUpdates) lateUpdating.push_back(&component);
  if (type.fixedUpdates) fixedUpdating.push_back(&component);
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> adopted, const std::vector<GameObject*>& newRoots,
                  GameObject* parent) {
  for (auto& object : adopted) {
    // Must come before the move below, which empties the pointer.
    Register(*object);
    objects.push_back(std::move(object));
  }
  for (GameObject* root : newRoots) {
    if (parent) {
      root->parentObject = parent;
      parent->childObjects.push_back(root);
    } else {
      roots.push_back(root);
    }
  }
  // Activation waits until all objects are registered and all roots linked, so the first Awake can
  // already find the whole group. Under an inactive parent, the group waits for that parent's
  // activation.
  if (parent && !parent->activeInHierarchyFlag) return;
  for (GameObject* root : newRoots) {
    // Tested for each root in turn, because the Awake of an earlier root may have switched this
    // one off or destroyed it.
    if (root->activeSelfFlag && !root->IsDestroyRequested()) Activate(*root);
  }
}

void World::Activate(GameObject& object) {
  object.activeInHierarchyFlag = true;
  // Indexes, not iterators: an Awake may add components or children.
  for (size_t i = 0; i < object.componentList.size(); ++i) {
    Component& component = *object.componentList[i];
    if (component.IsDestroyRequested()) continue;
    if (!component.awoken) {
      // Set before the call, so that an Awake that switches its object off and on does not run a
      // second time. Disabled components get their Awake here too.
      component.awoken = true;
      component.Awake();
    }
    // Awake may have deactivated the object, disabled the component or already brought it live, so
    // all three are read afresh.
    if (object.activeInHierarchyFlag && component.enabledFlag && !component.live) Enable(component);
  }
  for (size_t i = 0; i < object.childObjects.size(); ++i) {
    GameObject& child = *object.childObjects[i];
    // A child created by one of the callbacks above may already be active and must not be
    // activated twice.
    if (object.activeInHierarchyFlag && child.activeSelfFlag && !child.activeInHierarchyFlag) Activate(child);
  }
}

void World::Deactivate(GameObject& object) {
  // Cleared before the callbacks, so an OnDisable sees the object as inactive and enabling a
  // component from there does not bring it live.
  object.activeInHierarchyFlag = false;
  for (size_t i = 0; i < object.componentList.size(); ++i) {
    Component& component = *object.componentList[i];
    if (component.live) Disable(component);
  }
  for (size_t i = 0; i < object.childObjects.size(); ++i) {
    GameObject& child = *object.childObjects[i];
    if (child.activeInHierarchyFlag) Deactivate(child);
  }
}

void World::Enable(Component& component) {
  component.live = true;
  // A component enabled, disabled and enabled again before its Start is queued once, and one that
  // has started is not queued again.
  if (!component.started && !component.startQueued) {
    component.startQueued = true;
    startQueue.push_back(&component);
  }
  component.OnEnable();
}

void World::Disable(Component& component) {
  component.live = false;
  component.OnDisable();
}

void World::OnParentChanged(GameObject& object, GameObject* oldParent) {
  // Expects parentObject to hold the new parent already. An object that was a root and remains one
  // is taken out and put back at the end, so it is listed once.
  if (!oldParent) std::erase(roots, &object);
  if (!object.parentObject) roots.push_back(&object);
  OnActiveSelfChanged(object);
}

void World::OnActiveSelfChanged(GameObject& object) {
  // An object is active only if its own flag and its parent's resulting state both are; checking
  // the direct parent is enough, because that state already includes everything above it.
  const bool parentActive = !object.parentObject || object.parentObject->activeInHierarchyFlag;
  const bool shouldBeActive = object.activeSelfFlag && parentActive && !object.IsDestroyRequested();
  if (shouldBeActive && !object.activeInHierarchyFlag) Activate(object);
  if (!shouldBeActive && object.activeInHierarchyFlag) Deactivate(object);
}

void World::OnEnabledChanged(Component& component) {
  const GameObject& object = component.gameObject();
  // Before Awake nothing happens here: Activate reads the enabled flag itself once Awake has run.
  const bool shouldBeLive = component.enabledFlag && component.awoken && object.activeInHierarchyFlag &&
                            !component.IsDestroyRequested();
  if (shouldBeLive && !component.live) Enable(component);
  if (!shouldBeLive && component.live) Disable(component);
}

void World::OnComponentAdded(Component& component) {
  AddBehaviour(component);
  GameObject& object = component.gameObject();
  // On an inactive object, Awake is left to the object's later activation.
  if (!object.activeInHierarchyFlag) return;
  component.awoken = true;
  component.Awake();
  if (object.activeInHierarchyFlag && component.enabledFlag && !component.live) Enable(component);
}

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0.0f) {
    // Queued as a handle, so a target that is freed by other means before its time is recognized
    // and skipped. A zero or negative delay goes straight to the pending list, which
    // ProcessDestroys empties.
    delayedDestroy.push_back(DelayedDestroy{Handle<Object>(target), Time::timeAsDouble() + delay});
    return;
  }
  pendingDestroy.push_back(Handle<Object>(target));
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Persistent objects are roots: they cannot live under a scene object that goes away.
  if (object->parent()) object->SetParent(nullptr);
  // DestroyScene looks at this flag on roots only, so the children of a persistent root survive
  // with it.
  object->persistentFlag = true;
}

GameObject* World::FindByPath(std::string_view path) const { return GameObject::FindAmong(roots, path); }

GameObject* World::FindByInstanceId(int id) const {
  auto it = byInstanceId.find(id);
  return it == byInstanceId.end() ? nullptr : it->second;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects) {
    if (object->activeInHierarchyFlag && object->tag == tag && !object->IsDestroyRequested()) {
      found.push_back(object.get());
    }
  }
  return found;
}

void World::RunPendingStarts() {
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Component* component = startQueue[i];
    component->startQueued = false;
    // A component disabled while queued loses its place without a Start; with startQueued cleared,
    // its next Enable queues it again. Components enabled by a Start join the end of the queue and
    // are started in this same pass.
    if (component->live && !component->started) {
      component->started = true;
      component->Start();
    }
  }
  startQueue.clear();
}

void World::RunFixedUpdate() {
  for (size_t i = 0; i < fixedUpdating.size(); ++i) {
    Component* c = fixedUpdating[i];
    // A component added or enabled during the phase is skipped until it has had its Start, and one
    // destroyed during it is no longer live.
    if (c->live && c->started) c->FixedUpdate();
  }
}

void World::RunUpdate() {
  for (size_t i = 0; i < updating.size(); ++i) {
    Component* c = updating[i];
    if (c->live && c->started) c->Update();
  }
}

void World::RunLateUpdate() {
  for (size_t i = 0; i < lateUpdating.size(); ++i) {
    Component* c = lateUpdating[i];
    if (c->live && c->started) c->LateUpdate();
  }
}

void World::DestroyNow(Component& component) {
  if (component.IsDestroyRequested()) return;
  // Set first, so that a callback asking to destroy this component again returns at once.
  component.destroyRequested = true;
  if (component.live) Disable(component);
  if (component.awoken) component.OnDestroy();
  // After OnDestroy, so that sequences or calls started there are dropped too.
  sequenceScheduler.Forget(component);
  anyDead = true;
}

void World::DestroyNow(GameObject& object) {
  if (object.IsDestroyRequested()) return;
  // Deactivates the whole subtree first: every live component below gets its OnDisable before the
  // first OnDestroy of the subtree.
  if (object.activeInHierarchyFlag) Deactivate(object);
  object.destroyRequested = true;
  for (size_t i = 0; i < object.componentList.size(); ++i) DestroyNow(*object.componentList[i]);
  for (size_t i = 0; i < object.childObjects.size(); ++i) DestroyNow(*object.childObjects[i]);
  anyDead = true;
}

void World::ProcessDestroys() {
  const double now = Time::timeAsDouble();
  for (auto& delayed : delayedDestroy) {
    // Uses the same time as the removal below, so each entry is either moved or kept: a delay of 2
    // asked for at 10.0 is carried out in the first pass at 12.0 or later.
    if (delayed.target && now >= delayed.at) pendingDestroy.push_back(delayed.target);
  }
  std::erase_if(delayedDestroy, [now](const DelayedDestroy& d) { return !d.target || now >= d.at; });
  // OnDestroy may ask for more destruction; it is carried out in this same pass.
  for (size_t i = 0; i < pendingDestroy.size(); ++i) {
    Object* target = pendingDestroy[i].Get();
    if (!target) continue;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      DestroyNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyNow(*component);
    }
  }
  pendingDestroy.clear();
  RemoveDead();
}

void World::DestroyScene() {
  // Works on a copy, because OnDestroy callbacks may add roots or change their order.
  const std::vector<GameObject*> current = roots;
  for (GameObject* root : current) {
    if (!root->persistentFlag) DestroyNow(*root);
  }
  RemoveDead();
}

void World::RemoveDead() {
  if (!anyDead) return;
  anyDead = false;
  const auto dead = [](const Object* o) { return o->IsDestroyRequested(); };
  // Only the live objects that lost a child or a component have their lists combed: a frame in
  // which one soldier dies need not look through every object's children and components.
  std::vector<GameObject*> losing;
  for (const Component* component : behaviours) {
    // Components of a dead object need no combing, since they go with the object.
    if (dead(component) && !dead(component->owner)) losing.push_back(component->owner);
  }
  for (const auto& object : objects) {
    if (!dead(object.get())) continue;
    byInstanceId.erase(object->GetInstanceID());
    if (object->parentObject && !dead(object->parentObject)) losing.push_back(object->parentObject);
  }
  if (!typeIndex.empty()) {
    // Of the behaviours each type's index has looked at, those that stay.
    std::vector<size_t> staying(behaviours.size() + 1, 0);
    for (size_t i = 0; i < behaviours.size(); ++i) staying[i + 1] = staying[i] + (dead(behaviours[i]) ? 0 : 1);
    for (auto& [type, index] : typeIndex) {
      std::erase_if(index.found, [&](const OfType::Entry& entry) { return dead(entry.component); });
      // scanned counts behaviours from the front, so it drops by the dead ones among them: for
      // live, dead, live, staying is 0, 1, 1, 2, and a scanned of 2 becomes 1.
      index.scanned = staying[index.scanned];
    }
  }
  // The lists of plain pointers are cleaned while the dead still exist, since the test reads each
  // one's flag.
  std::erase_if(behaviours, dead);
  for (std::vector<Component*>* phase : {&updating, &lateUpdating, &fixedUpdating}) std::erase_if(*phase, dead);
  std::erase_if(startQueue, dead);
  std::erase_if(roots, dead);
  // The dead components go with these lists, once nothing above looks at them any more.
  std::sort(losing.begin(), losing.end());
  // An object that lost three children is listed three times but combed once.
  losing.erase(std::unique(losing.begin(), losing.end()), losing.end());
  for (GameObject* object : losing) {
    std::erase_if(object->childObjects, dead);
    std::erase_if(object->componentList, [](const auto& c) { return c->IsDestroyRequested(); });
  }
  // Last, because this frees the dead objects that every step above still reads.
  std::erase_if(objects, [](const auto& o) { return o->IsDestroyRequested(); });
}

void World::SendApplicationQuit() {
  for (size_t i = 0; i < behaviours.size(); ++i) {
    Component* c = behaviours[i];
    // Checks awoken rather than live, so disabled components on active objects are told as well.
    if (c->awoken && c->gameObject().activeInHierarchy() && !c->IsDestroyRequested()) c->OnApplicationQuit();
  }
}

}  // namespace engine
