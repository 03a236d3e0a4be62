/*
 * Registers DisableEffect by name for scene events; calling it starts a sequence that waits, then
 * hides the GameManager's banner.
 */
#include "game/session/headShotEffect.h"

#include "game/storage/ScreenObject.h"
#include "game/session/GameManager.h"
#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<headShotEffect> registration("headShotEffect", [](engine::TypeBuilder<headShotEffect>& type) {
  type.Method("DisableEffect", &headShotEffect::DisableEffect);
});

}  // namespace

void headShotEffect::DisableEffect() { StartSequence(stopEffect()); }

engine::Sequence headShotEffect::stopEffect() {
  co_await engine::RealSeconds{1.0f};
  // Looked up after the wait, since the GameManager may be gone by then.
  if (GameManager::instance) HideObject(GameManager::instance->headShotImage);
}
