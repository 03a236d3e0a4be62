/*
 * Turns a collected bundle into level cash and has the HUD refreshed.
 */
#include "game/missions/CashPickup.h"

#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/AudioPool.h"

namespace {

const engine::Registration<CashPickup> registration("CashPickup", [](engine::TypeBuilder<CashPickup>& type) {
  type.Field("cashToAdd", &CashPickup::cashToAdd)
      .Field("moneyPickupSound", &CashPickup::moneyPickupSound)
      .Method("OnCashCollectCall", &CashPickup::OnCashCollectCall);
});

}  // namespace

void CashPickup::OnCashCollectCall() {
  // Played through the pool at a position, not by a source on this object, which is deactivated on
  // the next line.
  fps::AudioPool::PlayClipAt(moneyPickupSound, transform().position());
  gameObject().SetActive(false);
  // Added before the HUD call, which is given no amount and so needs the new sum in place.
  Constants::levelCash += cashToAdd;
  if (GameManager::instance) GameManager::instance->UpdateGameplayCash();
}
