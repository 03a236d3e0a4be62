#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"

// The click of a menu or level-screen button: the clip once on the source, only while sound
// effects are on (the stored sound preference is exactly 1). A missing source or clip is silent.
// It sits beside the preference it reads, so that every subsystem may use it.
void PlayClickSound(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip);
