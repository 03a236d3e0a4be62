#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"

// A persistent service's wake: the first of its kind becomes `instance` and survives scene
// changes; a copy woken later with another scene asks for its own object's destruction (at the
// end of the frame). Gives whether `self` is the instance.
template <class Service>
bool BecomePersistentInstance(Service*& instance, Service* self) {
  if (instance && instance != self) {
    engine::Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  engine::DontDestroyOnLoad(&self->gameObject());
  return true;
}
