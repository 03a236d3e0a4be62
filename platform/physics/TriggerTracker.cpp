/*
 * Turns each step's list of touching pairs into Enter, Stay and Exit reports by comparing it with
 * the pairs active before. EndStep updates the active list first and reports afterwards, because a
 * report may call back into Forget, which ends a collider's pairs at once. Deliver therefore looks
 * its pair up by key before each half, and the entered flags decide which halves get an Exit.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace physics {

void TriggerTracker::EndStep(std::vector<Touch> touching) {
  for (Touch& touch : touching) {
    // The lower ID goes first, so that (a, b) and (b, a) give one key and the duplicate is erased
    // below.
    if (touch.b->GetInstanceID() < touch.a->GetInstanceID()) std::swap(touch.a, touch.b);
  }
  const auto keyOf = [](const Touch& touch) { return Key{touch.a->GetInstanceID(), touch.b->GetInstanceID()}; };
  std::sort(touching.begin(), touching.end(), [&](const Touch& x, const Touch& y) { return keyOf(x) < keyOf(y); });
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [&](const Touch& x, const Touch& y) { return keyOf(x) == keyOf(y); }),
                 touching.end());

  // Merge the sorted lists; a pair carries on with its handles, a new one gets them.
  std::vector<Pair> next, exits;
  std::vector<Key> enters, stays;
  next.reserve(touching.size());
  size_t i = 0, j = 0;
  // With 1-2 and 1-3 active and 1-3 and 2-3 touching, 1-2 exits, 1-3 stays and 2-3 enters. Taking
  // the smaller key each time leaves next sorted, as Find needs.
  while (i < active.size() || j < touching.size()) {
    if (j == touching.size() || (i < active.size() && active[i].key < keyOf(touching[j]))) {
      exits.push_back(std::move(active[i++]));
    } else if (i == active.size() || keyOf(touching[j]) < active[i].key) {
      enters.push_back(keyOf(touching[j]));
      next.push_back(Pair{enters.back(), touching[j].a, touching[j].b});
      ++j;
    } else {
      stays.push_back(active[i].key);
      next.push_back(std::move(active[i++]));
      ++j;
    }
  }
  active = std::move(next);

  for (const Pair& pair : exits) Exit(pair);
  for (const Key& key : enters) Deliver(Kind::Enter, key);
  for (const Key& key : stays) Deliver(Kind::Stay, key);
}

void TriggerTracker::Forget(const engine::Collider& collider) {
  const int id = collider.GetInstanceID();
  std::vector<Pair> ended;
  // The pairs leave the active list before the first Exit is sent, so a report that calls Forget
  // again cannot end them twice. Erasing keeps the order of the rest.
  std::erase_if(active, [&](Pair& pair) {
    const bool involved = pair.key.firstId == id || pair.key.secondId == id;
    if (involved) ended.push_back(std::move(pair));
    return involved;
  });
  for (const Pair& pair : ended) Exit(pair);
}

TriggerTracker::Pair* TriggerTracker::Find(const Key& key) {
  auto it = std::lower_bound(active.begin(), active.end(), key,
                             [](const Pair& pair, const Key& wanted) { return pair.key < wanted; });
  return it != active.end() && it->key == key ? &*it : nullptr;
}

void TriggerTracker::Deliver(Kind kind, const Key& key) {
  // Each half only while the pair still touches: the report before it may have ended it.
  Pair* pair = Find(key);
  if (!pair) return;
  // Set before sending: if this very report ends the pair, the receiver still gets its Exit.
  pair->firstEntered = true;
  Send(kind, pair->first.Get(), pair->second.Get());
  // The earlier pointer may dangle, since a report can change the active list.
  pair = Find(key);
  if (!pair) return;
  pair->secondEntered = true;
  Send(kind, pair->second.Get(), pair->first.Get());
}

void TriggerTracker::Exit(const Pair& pair) const {
  // A half whose Enter was never sent gets no Exit either.
  if (pair.firstEntered) Send(Kind::Exit, pair.first.Get(), pair.second.Get());
  if (pair.secondEntered) Send(Kind::Exit, pair.second.Get(), pair.first.Get());
}

void TriggerTracker::Send(Kind kind, engine::Collider* receiver, engine::Collider* other) {
  if (!receiver || !other) return;
  engine::GameObject& object = receiver->gameObject();
  // Indexes: a report may add components.
  for (size_t i = 0; i < object.components().size(); ++i) {
    // Checked before each component, as the previous one's report may have deactivated the object.
    if (!object.activeInHierarchy()) return;
    engine::Component& component = *object.components()[i];
    if (component.IsDestroyRequested()) continue;
    switch (kind) {
      case Kind::Enter: component.OnTriggerEnter(*other); break;
      case Kind::Stay: component.OnTriggerStay(*other); break;
      case Kind::Exit: component.OnTriggerExit(*other); break;
    }
  }
}

}  // namespace physics
