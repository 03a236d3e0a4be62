/*
 * Passes a world position straight on to the shared explosion effect, keeping no state of its own.
 */
#include "platform/fps/WeaponEffects.h"

#include "platform/engine/FieldCodec.h"
#include "platform/fps/ExplosionEffect.h"

namespace fps {
namespace {
const engine::Registration<WeaponEffects> registration("WeaponEffects", nullptr);
}  // namespace

// The `fps::` is needed: inside the class, the plain name means this method, not the effect type.
void WeaponEffects::ExplosionEffect(const engine::Vector3& position) { fps::ExplosionEffect::Play(position); }

}  // namespace fps
