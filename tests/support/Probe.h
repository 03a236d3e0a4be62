#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/GameObject.h"

namespace testing_support {

// A component that writes every call it receives to a shared journal as "<label>.<Call>",
// so tests can check the order of the lifecycle. Registered for scene files as "Probe"
// with fields `label`, `partner` (object) and `count`, and methods Ping(), Add(int), Say(text).
class Probe : public engine::Component {
 public:
  static std::vector<std::string>& Journal();
  // The journal entries that start with `label`.
  static std::vector<std::string> CallsOf(const std::string& label);

  std::string label = "probe";
  engine::Handle<engine::GameObject> partner;
  int count = 0;

  void Ping();
  void Add(int amount);
  void Say(std::string text);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void Note(const std::string& call);
};

}  // namespace testing_support
