/*
 * Exposes Close by name for callers outside the code; it deactivates the object that carries the
 * component.
 */
#include "game/missions/DialogueCloser.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

namespace {

const engine::Registration<DialogueCloser> registration("DialogueCloser", [](engine::TypeBuilder<DialogueCloser>& type) {
  type.Method("Close", &DialogueCloser::Close);
});

}  // namespace

void DialogueCloser::Close() { gameObject().SetActive(false); }
