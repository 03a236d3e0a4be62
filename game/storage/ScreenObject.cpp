/*
 * Switches scene objects on or off, passing over handles that test false.
 */
#include "game/storage/ScreenObject.h"

void ShowObject(const engine::Handle<engine::GameObject>& object) {
  if (object) object->SetActive(true);
}

void HideObject(const engine::Handle<engine::GameObject>& object) {
  if (object) object->SetActive(false);
}
