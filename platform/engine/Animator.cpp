#include "platform/engine/Animator.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const Registration<Animator> registration("Animator", [](TypeBuilder<Animator>& type) {
  type.Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Method("Play", &Animator::Play);
});

}  // namespace

bool Animator::Knows(const std::string& state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::Play(const std::string& state) {
  if (!Knows(state)) {
    Log("Animator on \"" + gameObject().Path() + "\": no state \"" + state + "\"");
    return;
  }
  if (state == current) return;
  current = state;
  elapsed = 0.0f;
}

void Animator::Awake() {
  // A state played before the object first woke stands.
  if (!current.empty() || states.empty()) return;
  if (defaultState.empty()) {
    current = states.front();
  } else if (Knows(defaultState)) {
    current = defaultState;
  } else {
    Log("Animator on \"" + gameObject().Path() + "\": default state \"" + defaultState +
        "\" is not one of its states; starting in \"" + states.front() + "\"");
    current = states.front();
  }
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

void Animator::Update() { elapsed += Time::deltaTime() * speed; }

}  // namespace engine
