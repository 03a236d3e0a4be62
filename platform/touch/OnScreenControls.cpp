/*
 * Answers reads of named axes from the touch router first and from stored values second.
 * BeginFrame must run each frame, since it turns the gathered look movement into the value GetAxis
 * reports.
 */
#include "platform/touch/OnScreenControls.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"

namespace touch {

OnScreenControls::OnScreenControls(engine::Engine& engine) : router(engine.Service<engine::EventSystem>()) {}

OnScreenControls& OnScreenControls::current() { return engine::Engine::current().Service<OnScreenControls>(); }

float OnScreenControls::GetAxis(const std::string& name) const {
  // A held stick wins even when centred: with "Horizontal" stored as 1, it still reads 0.
  if (router.stickHeld()) {
    if (name == "Horizontal") return router.stick().x;
    if (name == "Vertical") return router.stick().y;
  }
  if (router.lookDriven()) {
    if (name == "Mouse X") return router.look().x;
    if (name == "Mouse Y") return router.look().y;
  }
  auto it = held.find(name);
  return it == held.end() ? 0.0f : it->second;
}

void OnScreenControls::HoldAxis(const std::string& name, float value) { held[name] = value; }

void OnScreenControls::BeginFrame() { router.BeginFrame(); }

}  // namespace touch
