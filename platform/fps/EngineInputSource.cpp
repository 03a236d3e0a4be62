/*
 * Merges on-screen buttons with the engine's polled inputs into one record per frame. The
 * registered callbacks only store state; Update later combines it with keys and pad, so either
 * source can hold an action. Without vitals, or during a restart, Update returns before it reads
 * any input.
 */
#include "platform/fps/EngineInputSource.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"

namespace fps {
namespace {

const engine::Registration<EngineInputSource> registration(
    "EngineInputSource", [](engine::TypeBuilder<EngineInputSource>& type) {
      type.Inherit<InputRecord>()
          .Method("Fire", &EngineInputSource::Fire)
          .Method("Zoom", &EngineInputSource::Zoom)
          .Method("Reload", &EngineInputSource::Reload)
          .Method("Sprint", &EngineInputSource::Sprint)
          .Method("Crouch", &EngineInputSource::Crouch)
          .Method("Jump", &EngineInputSource::Jump)
          .Method("AutoShoot", &EngineInputSource::AutoShoot)
          .Method("GunChange", &EngineInputSource::GunChange);
    });

}  // namespace

// Only the change from released to held queues a jump, and release leaves it queued, so a tap
// shorter than a frame still counts.
void EngineInputSource::Jump(bool held) {
  if (held && !jumpButton) jumpQueued = true;
  jumpButton = held;
}

void EngineInputSource::Start() { vitals = gameObject().GetComponent<PlayerVitals>(); }

void EngineInputSource::Update() {
  const engine::Input& input = engine::Input::current();
  const touch::OnScreenControls& screen = touch::OnScreenControls::current();
  // A jump left queued here would go off on the first frame after the restart.
  if (!vitals || vitals->restarting) {
    fireHold = false;
    jumpQueued = false;
    return;
  }

  ReadDirectionKeys(input);
  moveInput = DeadZone(engine::Vector2(screen.GetAxis("Horizontal"), screen.GetAxis("Vertical")), deadzone);
  lookInput = engine::Vector2(screen.GetAxis("Mouse X"), screen.GetAxis("Mouse Y"));
  // Key 1 plus stick 0.5 makes 1.5, held to 1; key -1 plus stick 0.5 gives -0.5.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  lookX = input.GetAxisRaw("Mouse X") + lookInput.x;
  lookY = input.GetAxisRaw("Mouse Y") + lookInput.y;

  ReadDirectionPad(input);

  fireHold = fireButton || input.GetButton("Fire");
  zoomHold = zoomButton || input.GetButton("Aim");
  reloadPress = reloadButton || input.GetButton("Reload");
  crouchHold = crouchButton || input.GetButton("Crouch");
  // "Walk" has the last word, since sprintButton starts out true.
  sprintHold = (sprintButton || input.GetButton("Sprint")) && !input.GetButton("Walk");
  mouseWheel = input.GetButton("Weapon Change") ? 1.0f : gunChange;
  jumpHold = jumpButton || input.GetButton("Jump");
  jumpPress = jumpQueued || input.GetButtonDown("Jump");
  // Cleared once read, so one tap sets jumpPress for a single frame.
  jumpQueued = false;

  ReadKeyButtons(input);
}

}  // namespace fps
