/*
 * Plays a button's click; the sound preference defaults to 0, so an unset one is silent.
 */
#include "game/storage/ClickSound.h"

#include "game/storage/Constants.h"

void PlayClickSound(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip) {
  if (Constants::GetSoundPref() != 1 || !source || !clip) return;
  source->PlayOneShot(clip);
}
