/*
 * Gathers the calls made on all Probe components in one list, in the order they arrive. Each hook
 * and method hands its name to Note, which puts the component's label in front, and CallsOf picks
 * one label's entries out again.
 */
#include "tests/support/Probe.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/TypeRegistry.h"

namespace testing_support {

std::vector<std::string>& Probe::Journal() {
  // Lives until the program ends, so entries of an earlier test stay until a caller clears them.
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> Probe::CallsOf(const std::string& label) {
  std::vector<std::string> calls;
  for (const auto& entry : Journal()) {
    // The dot is part of the match, so label "a" does not pick up "ab.Ping"; "a.Add3" comes back
    // as "Add3".
    if (entry.rfind(label + ".", 0) == 0) calls.push_back(entry.substr(label.size() + 1));
  }
  return calls;
}

void Probe::Note(const std::string& call) { Journal().push_back(label + "." + call); }

void Probe::Ping() { Note("Ping"); }
void Probe::Add(int amount) {
  count += amount;
  Note("Add" + std::to_string(amount));
}
void Probe::Say(std::string text) { Note("Say " + text); }

void Probe::Awake() { Note("Awake"); }
void Probe::OnEnable() { Note("OnEnable"); }
void Probe::Start() { Note("Start"); }
void Probe::Update() { Note("Update"); }
void Probe::LateUpdate() { Note("LateUpdate"); }
void Probe::FixedUpdate() { Note("FixedUpdate"); }
void Probe::OnDisable() { Note("OnDisable"); }
void Probe::OnDestroy() { Note("OnDestroy"); }
void Probe::OnApplicationQuit() { Note("OnApplicationQuit"); }

namespace {
const engine::Registration<Probe> registration("Probe", [](engine::TypeBuilder<Probe>& type) {
  type.Field("label", &Probe::label)
      .Field("partner", &Probe::partner)
      .Field("count", &Probe::count)
      .Method("Ping", &Probe::Ping)
      .Method("Add", &Probe::Add)
      .Method("Say", &Probe::Say);
});
}  // namespace

}  // namespace testing_support
