#pragma once
#include <memory>

namespace engine {

// Base of everything the world owns (objects and components). Its life token lets
// handles tell when the target is gone; destruction itself is deferred to the end
// of the frame by the world.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId; }
  // True from the moment destruction was requested until the object is gone.
  bool IsDestroyRequested() const { return destroyRequested; }

 private:
  friend class World;
  template <class T>
  friend class Handle;

  // Made with the first handle to the object: most objects of a scene never get one.
  const std::shared_ptr<char>& Life() const {
    if (!life) life = std::make_shared<char>();
    return life;
  }

  mutable std::shared_ptr<char> life;
  int instanceId;
  bool destroyRequested = false;
};

}  // namespace engine
