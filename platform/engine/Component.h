#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct TypeInfo;

// A behaviour attached to a GameObject. The world calls the virtual hooks at the
// fixed points of the frame; see World for the rules of when each one runs.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;

  bool enabled() const { return enabledFlag; }
  void SetEnabled(bool value);
  // Enabled, on an object that is active in the hierarchy, and woken.
  bool isActiveAndEnabled() const { return live; }

  // The reflection record of this component's concrete type (name, fields, methods).
  const TypeInfo& Type() const;

  // Timed sequences: started at once, run until their first wait, then stepped by
  // the world each frame. They end with the component.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Calls of a registered method by name, on game time.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend struct Registration;

  GameObject* owner = nullptr;
  // Set by the factory of its registered type, else looked up on first use: a constructed
  // component's concrete type never changes, and the registry lookup hashes the type's name.
  mutable const TypeInfo* typeInfo = nullptr;
  bool enabledFlag = true;
  bool awoken = false;
  bool started = false;
  bool live = false;
  bool startQueued = false;
};

}  // namespace engine
