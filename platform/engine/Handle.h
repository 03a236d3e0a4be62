#pragma once
#include <memory>

#include "platform/engine/Object.h"

namespace engine {

// A reference to an object or component that knows when its target is gone:
// it reads as empty once the target has been destroyed, never dangling.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : pointer(target) {
    if (target) life = static_cast<const Object*>(target)->Life();
  }
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return life.expired() ? nullptr : pointer; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* pointer = nullptr;
  std::weak_ptr<char> life;
};

}  // namespace engine
