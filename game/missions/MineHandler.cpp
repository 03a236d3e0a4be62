/*
 * Ends a mine in one of two ways, each hiding its light and blast zone and switching this object
 * off. The fixed step does it once the parent's explosive, cached by Start, has detonated; the
 * defuse call also plays a sound and destroys that explosive.
 */
#include "game/missions/MineHandler.h"

#include "game/storage/ScreenObject.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/fps/AudioPool.h"
#include "platform/fps/ExplosiveProp.h"

namespace {

const engine::Registration<MineHandler> registration("MineHandler", [](engine::TypeBuilder<MineHandler>& type) {
  type.Field("mineLight", &MineHandler::mineLight)
      .Field("blastTrigger", &MineHandler::blastTrigger)
      .Field("mineDefuseAudio", &MineHandler::mineDefuseAudio)
      .Method("OnMineDeactivationCall", &MineHandler::OnMineDeactivationCall);
});

// Null for an object with no parent or no explosive on it; FixedUpdate then has nothing to watch.
fps::ExplosiveProp* ParentExplosive(const engine::GameObject& object) {
  return object.parent() ? object.parent()->GetComponent<fps::ExplosiveProp>() : nullptr;
}

}  // namespace

void MineHandler::Start() { explosive = ParentExplosive(gameObject()); }

void MineHandler::FixedUpdate() {
  if (!explosive || !explosive->detonated()) return;
  HideObject(mineLight);
  HideObject(blastTrigger);
  gameObject().SetActive(false);
}

void MineHandler::OnMineDeactivationCall() {
  fps::AudioPool::PlayClipAt(mineDefuseAudio, transform().position());
  HideObject(mineLight);
  HideObject(blastTrigger);
  // Looked up afresh, so defusing does not depend on Start having run.
  if (fps::ExplosiveProp* prop = ParentExplosive(gameObject())) engine::Destroy(prop);
  gameObject().SetActive(false);
}
