#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/ui/Slider.h"

// Loads a scene in the background behind a loading panel, for the menus and the level screens:
// from the next frame the panel shows and its slider follows the load from 0 to 100; the new
// scene takes over once the load has reached 90 %. An empty panel or slider is skipped.
engine::Sequence LoadBehindLoadingPanel(std::string sceneName, engine::Handle<engine::GameObject> loadingPanel,
                                        engine::Handle<engine::Slider> loadingSlider);
