/*
 * Builds small physics scenes for the tests and keeps a journal of the callbacks that Recorder
 * components receive. Box and Sphere create their object through Object and then add a collider,
 * while Body turns an existing object into a rigid body. Fields are set after the component is
 * added, so a test may change them further before it queries or steps. FixedSteps then drives the
 * engine, which runs the callbacks that fill the journal.
 */
#include "tests/physics/PhysicsFixture.h"

#include "platform/engine/GameObject.h"

namespace physics_testing {

std::vector<std::string>& Recorder::Journal() {
  // One journal for all recorders, created on first use, so entries from different objects keep
  // their order relative to each other.
  static std::vector<std::string> journal;
  return journal;
}

void Recorder::FixedUpdate() { Note("FixedUpdate"); }
void Recorder::OnTriggerEnter(engine::Collider& other) { Note("Enter", &other); }
void Recorder::OnTriggerStay(engine::Collider& other) { Note("Stay", &other); }
void Recorder::OnTriggerExit(engine::Collider& other) { Note("Exit", &other); }

void Recorder::Note(const std::string& call, const engine::Collider* other) {
  Journal().push_back(gameObject().name + "." + call + (other ? "(" + other->gameObject().name + ")" : ""));
}

// The static journal outlives a test, so without this a test would see the entries of the one
// before.
PhysicsTest::PhysicsTest() { Recorder::Journal().clear(); }

engine::GameObject* PhysicsTest::Object(const std::string& name, const engine::Vector3& position,
                                        engine::GameObject* parent) {
  engine::GameObject* object = engine.world().CreateObject(name, parent);
  // The position is relative to the parent when there is one, and a world position otherwise.
  object->transform.localPosition = position;
  return object;
}

physics::BoxCollider* PhysicsTest::Box(const std::string& name, const engine::Vector3& position,
                                       const engine::Vector3& size, bool trigger) {
  auto* box = Object(name, position)->AddComponent<physics::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

physics::SphereCollider* PhysicsTest::Sphere(const std::string& name, const engine::Vector3& position, float radius,
                                             bool trigger) {
  auto* sphere = Object(name, position)->AddComponent<physics::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = trigger;
  return sphere;
}

physics::Rigidbody* PhysicsTest::Body(engine::GameObject* object, bool kinematic) {
  auto* body = object->AddComponent<physics::Rigidbody>();
  body->isKinematic = kinematic;
  return body;
}

void PhysicsTest::FixedSteps(int count) { engine.Frames(count, engine::Time::fixedDeltaTime); }

}  // namespace physics_testing
