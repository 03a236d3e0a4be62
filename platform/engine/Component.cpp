/*
 * Hands a component's requests to the services that carry them out: enable changes go to the
 * current World, while sequences and named calls go to that world's scheduler. No timing state is
 * kept here, so a World must be current before the timing calls are used.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform; }

void Component::SetEnabled(bool value) {
  if (enabledFlag == value) return;
  enabledFlag = value;
  // The flag is already updated when the world is told. On an object outside the world only the
  // flag changes.
  if (owner && owner->InWorld()) World::current().OnEnabledChanged(*this);
}

const TypeInfo& Component::Type() const {
  if (typeInfo) return *typeInfo;
  // typeid sees the concrete type only after construction; asked from a base constructor, it would
  // cache the base's record. A failed lookup leaves the pointer null, so an unregistered type is
  // searched for again on each call.
  if ((typeInfo = TypeRegistry::Get().Find(typeid(*this)))) return *typeInfo;
  // A component made in code without a registration block has no fields or methods.
  static const TypeInfo unregistered = [] {
    TypeInfo info;
    info.name = "unregistered component";
    return info;
  }();
  return unregistered;
}

SequenceId Component::StartSequence(Sequence sequence) {
  return World::current().scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { World::current().scheduler().Stop(id); }
void Component::StopAllSequences() { World::current().scheduler().StopAll(*this); }

void Component::Invoke(const std::string& method, float delay) {
  World::current().scheduler().Invoke(*this, method, delay, 0.0f, false);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  World::current().scheduler().Invoke(*this, method, delay, rate, true);
}

void Component::CancelInvoke() { World::current().scheduler().CancelInvoke(*this); }
void Component::CancelInvoke(const std::string& method) { World::current().scheduler().CancelInvoke(*this, method); }
bool Component::IsInvoking(const std::string& method) const {
  return World::current().scheduler().IsInvoking(*this, method);
}

}  // namespace engine
