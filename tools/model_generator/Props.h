#pragma once
#include <vector>

#include "tools/model_generator/ModelSpec.h"

namespace models {

// The shared shades models are painted in.
namespace shade {
extern const Material body, skin, black, metal, gunBody, gunDark, wood, glass, tyre, signalRed;
}

// The scale that gives a unit primitive these outer dimensions.
Vector3 ScaleFor(Primitive primitive, Vector3 size);
// A part of outer dimensions `size` (before turning by `euler` degrees) centred at `center`.
Part MakePart(std::string name, Primitive primitive, Vector3 center, Vector3 size, const Material& material,
              Vector3 euler = {});

// Every model that does not move: the six guns "gun_0".."gun_5", vehicles, props, scenery.
std::vector<PropSpec> Props();
// The assault rifle ("gun_2"), which the soldier also carries.
PropSpec AssaultRifle();

}  // namespace models
