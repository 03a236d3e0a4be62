#pragma once
#include "tools/model_generator/ModelSpec.h"

namespace models {

// The skinned figures: "soldier" (helmet, vest, pack and an assault rifle held in both hands;
// clips idle, walk, run, crouch, aim, fire, hit, death) and "prisoner" (hands tied behind
// his back; clips idle, walk, run).
FigureSpec Soldier();
FigureSpec Prisoner();

}  // namespace models
