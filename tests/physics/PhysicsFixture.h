#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace physics_testing {

// Writes the trigger reports and fixed updates of its object to a shared journal as
// "<object>.FixedUpdate" and "<object>.Enter(<other object>)" (Stay, Exit).
class Recorder : public engine::Component {
 public:
  static std::vector<std::string>& Journal();

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Note(const std::string& call, const engine::Collider* other = nullptr);
};

// A headless engine stepped one fixed step per frame, with helpers for small scenes.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest();

  engine::GameObject* Object(const std::string& name, const engine::Vector3& position,
                             engine::GameObject* parent = nullptr);
  physics::BoxCollider* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                            bool trigger = false);
  physics::SphereCollider* Sphere(const std::string& name, const engine::Vector3& position, float radius,
                                  bool trigger = false);
  physics::Rigidbody* Body(engine::GameObject* object, bool kinematic = false);
  void FixedSteps(int count);
  physics::PhysicsWorld& physics() { return physics::PhysicsWorld::Get(); }

  testing_support::TestEngine engine;
};

}  // namespace physics_testing
