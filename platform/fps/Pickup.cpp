#include "platform/fps/Pickup.h"

#include <cctype>
#include <cmath>

#include "platform/engine/AudioSource.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PickupFlash.h"
#include "platform/fps/PlayerVitals.h"

namespace fps {
namespace {

constexpr const char* kindNames[] = {"health", "food", "drink"};

const engine::Registration<Pickup> registration("Pickup", [](engine::TypeBuilder<Pickup>& type) {
  type.Field("kind", &Pickup::kind)
      .Field("amount", &Pickup::amount)
      .Field("label", &Pickup::label)
      .Field("pickupSound", &Pickup::pickupSound)
      .Field("flashColor", &Pickup::flashColor)
      .Method("PickUpItem", &Pickup::PickUpItem)
      .Check([](const Pickup& pickup, engine::CheckReport& report) {
        if (!Pickup::KindNamed(pickup.kind)) {
          std::string known;
          for (const char* name : kindNames) known += std::string(known.empty() ? "" : ", ") + "\"" + name + "\"";
          report.Problem("kind", "\"" + pickup.kind + "\" is not a kind of pickup (known: " + known + ")");
        }
        if (!std::isfinite(pickup.amount)) report.Problem("amount", "must be a number");
        if (pickup.kind == "health" && pickup.amount < 0.0f) {
          report.Problem("amount", "a health pickup heals: it must be 0 or more");
        }
      });
});

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<Pickup::Kind> Pickup::KindNamed(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kindNames)); ++i) {
    if (name == kindNames[i]) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

void Pickup::PickUpItem() {
  if (given) return;
  const std::optional<Kind> what = KindNamed(kind);
  engine::GameObject* player = CameraControl::Player();
  PlayerVitals* vitals = player ? player->GetComponent<PlayerVitals>() : nullptr;
  if (!what || !vitals || !Give(*what, *vitals)) return;
  given = true;
  if (auto* source = player->GetComponent<engine::AudioSource>(); source && pickupSound) {
    source->PlayOneShot(pickupSound);
  }
  for (PickupFlash* flash : engine::World::current().FindObjectsOfType<PickupFlash>()) {
    flash->Flash(label.empty() ? Line(*what) : label, flashColor);
  }
  gameObject().SetActive(false);
}

bool Pickup::Give(Kind what, PlayerVitals& vitals) const {
  switch (what) {
    case Kind::Health: vitals.HealPlayer(amount); return true;
    case Kind::Food:
    case Kind::Drink: vitals.HealPlayer(amount, true); return true;
  }
  return false;
}

std::string Pickup::Line(Kind what) const {
  const std::string number = std::to_string(static_cast<int>(std::lround(amount)));
  return (amount >= 0.0f ? "+" : "") + number + " " + Upper(kindNames[static_cast<int>(what)]);
}

}  // namespace fps
