#include "platform/touch/OnScreenControls.h"

#include "platform/engine/Engine.h"

namespace touch {

OnScreenControls& OnScreenControls::current() { return engine::Engine::current().Service<OnScreenControls>(); }

float OnScreenControls::GetAxis(const std::string& name) const {
  auto it = held.find(name);
  return it == held.end() ? 0.0f : it->second;
}

void OnScreenControls::HoldAxis(const std::string& name, float value) { held[name] = value; }

}  // namespace touch
