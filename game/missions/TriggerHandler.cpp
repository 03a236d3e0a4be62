/*
 * Turns contacts of the player's trigger volume into pickups, alarms, deaths and hold-to-use
 * actions. Entering a hold zone shows the shared bar and sets that zone's flag; the fixed step
 * fills the bar while a flag is set; a stay report that finds the bar full performs the action and
 * empties it; leaving early discards the progress. Finished computers and prisoners raise the
 * counters in Constants, and then GameManager is asked to check whether the objectives are
 * cleared.
 */
#include "game/missions/TriggerHandler.h"

#include <string>
#include <string_view>

#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/CashPickup.h"
#include "game/missions/ComputerHandler.h"
#include "game/missions/MineHandler.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponEffects.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace {

const engine::Registration<TriggerHandler> registration("TriggerHandler", [](engine::TypeBuilder<TriggerHandler>& type) {
  // The hold logic adds fractions of 1 and compares with exactly 1, so a bar with another range is
  // reported. An unassigned slider passes this check.
  type.Field("slider", &TriggerHandler::slider).Check([](const TriggerHandler& handler, engine::CheckReport& report) {
    const engine::Slider* bar = handler.slider.Get();
    if (bar && (bar->minValue() != 0.0f || bar->maxValue() != 1.0f)) {
      report.Problem("slider", "the hold bar's range must be 0 to 1, found " + std::to_string(bar->minValue()) +
                                   " to " + std::to_string(bar->maxValue()));
    }
  });
});

// Bar filled per second of game time: a full hold takes 1 / 0.6 ≈ 1.67 s.
constexpr float fillRate = 0.6f;
constexpr float fatalDamage = 1000.0f;
// Seconds from a prisoner's rescue until his object is switched off.
constexpr float prisonerRemoval = 3.0f;

// What disabling a computer announces, by campaign and level index; any other pair says nothing.
struct ComputerMessage {
  std::string_view campaign;
  int level;
  const char* text;
};
constexpr ComputerMessage computerMessages[] = {
    {"Desert", 5, "Hard Drive Destroyed"},
    {"Desert", 6, "Security System Disabled"},
    {"Desert", 7, "Radio Connection Disabled"},
    {"City", 7, "Transmitter Destroyed"},
};

// Both parts must match: Desert with level 6 gives "Security System Disabled", while City with
// level 6 gives null and no dialogue is shown.
const char* ComputerMessageFor(const std::string& campaign, int level) {
  for (const ComputerMessage& message : computerMessages) {
    if (message.campaign == campaign && message.level == level) return message.text;
  }
  return nullptr;
}

// Also false when there is no manager or no siren object assigned.
bool SirenSounding() {
  const GameManager* manager = GameManager::instance;
  return manager && manager->sirenSound && manager->sirenSound->activeInHierarchy();
}

void Deactivate(engine::GameObject* object) {
  if (object) object->SetActive(false);
}

}  // namespace

void TriggerHandler::Start() {
  // The player named by the main camera's controller; the body this volume rides on otherwise.
  fps::PlayerVitals* found = nullptr;
  if (engine::GameObject* player = fps::CameraControl::Player()) found = player->GetComponent<fps::PlayerVitals>();
  if (!found) found = gameObject().GetComponentInParent<fps::PlayerVitals>();
  vitals = found;
  // Taken from the object that carries the vitals. If no vitals were found, both handles stay null
  // and FatalBlast does nothing.
  if (found) weaponBehaviourEffect = found->gameObject().GetComponent<fps::WeaponEffects>();
}

// Without a slider the bar reads 0, so no hold can complete.
float TriggerHandler::Bar() const { return slider ? slider->value() : 0.0f; }

void TriggerHandler::SetBar(float value) const {
  if (slider) slider->SetValue(value);
}

void TriggerHandler::ShowBar(bool shown) const {
  if (slider) slider->gameObject().SetActive(shown);
}

void TriggerHandler::FixedUpdate() {
  bool* const flags[] = {&boolMineDeactivation, &boolComputerDeactivation, &boolPrisonEscape};
  const float step = engine::Time::deltaTime() * fillRate;
  for (bool* flag : flags) {
    // Each set flag adds its own share: in a 0.02 s step one flag adds 0.012 and two add 0.024, so
    // overlapping zones fill the bar faster.
    if (*flag) SetBar(Bar() + step);
  }
  // The exact comparison relies on the bar stopping at its maximum of 1; a value beyond 1 would
  // not match.
  if (Bar() != 1.0f) return;
  // Every hold that filled the bar ends in this step, so a second zone's hold cannot go on
  // filling a hidden bar once the first zone has acted.
  for (bool* flag : flags) {
    if (!*flag) continue;
    *flag = false;
    // Hidden but not emptied: OnTriggerStay still has to read 1 to perform the action.
    ShowBar(false);
  }
}

// Shows the explosion at this volume's position and kills the player. Hit points are set to zero
// after the damage call, so none are left however much that call took off.
void TriggerHandler::FatalBlast() {
  if (weaponBehaviourEffect) weaponBehaviourEffect->ExplosionEffect(transform().position());
  if (fps::PlayerVitals* player = vitals.Get()) {
    player->ApplyDamage(fatalDamage, nullptr, false);
    player->hitPoints = 0.0f;
  }
}

void TriggerHandler::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag("Cash")) {
    object.tag = "Untagged";
    if (CashPickup* cash = object.GetComponent<CashPickup>()) cash->OnCashCollectCall();
  }
  if (object.CompareTag("Usable")) {
    object.tag = "Untagged";
    // The pickup answers for its own object, so the message needs no argument.
    object.SendMessageUpwards("PickUpItem");
  }
  if (object.CompareTag("CameraTrigger")) {
    object.tag = "Untagged";
    // A siren already active means backup is not called again, but the camera is still told of the
    // detection below.
    if (GameManager::instance && !SirenSounding()) GameManager::instance->OnEnemyBackupCall();
    if (auto* camera = object.GetComponent<CameraDetectionHandler>()) camera->OnCameraDetection();
  }
  if (object.CompareTag("Prisoner")) {
    ShowBar(true);
    boolPrisonEscape = true;
  }
  if (object.CompareTag("MineBlast")) {
    // The parent is the mine's root, so its light, its defuse zone and its explosive go inactive
    // together.
    Deactivate(object.parent());
    // Ends a defuse hold under way here, without waiting for an exit report from the zone just
    // switched off.
    boolMineDeactivation = false;
    ShowBar(false);
    SetBar(0.0f);
    FatalBlast();
  }
  if (object.CompareTag("DeactivateMine")) {
    ShowBar(true);
    boolMineDeactivation = true;
  }
  if (object.CompareTag("Computer")) {
    ShowBar(true);
    boolComputerDeactivation = true;
  }
  if (object.CompareTag("SuicideBomber")) {
    Deactivate(object.parent());
    FatalBlast();
  }
}

void TriggerHandler::OnTriggerStay(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  // The first full zone to report sets the bar back to 0, so another zone reporting in the same
  // step finds it empty and does not act.
  if (object.CompareTag("DeactivateMine") && Bar() == 1.0f) {
    if (auto* zone = object.GetComponent<physics::SphereCollider>()) zone->SetEnabled(false);
    if (MineHandler* mine = object.GetComponent<MineHandler>()) mine->OnMineDeactivationCall();
    SetBar(0.0f);
  }
  if (object.CompareTag("Computer") && Bar() == 1.0f) DisableComputer(object);
  if (object.CompareTag("Prisoner") && Bar() == 1.0f) RescuePrisoner(object);
}

void TriggerHandler::DisableComputer(engine::GameObject& computer) {
  if (ComputerHandler* handler = computer.GetComponent<ComputerHandler>()) handler->OnComputerOffCall();
  if (engine::GameObject* parent = computer.parent()) {
    // The map marker is looked for on the computer's parent, not on the computer itself.
    if (auto* marker = parent->GetComponent<minimap::MinimapMarker>()) marker->SetEnabled(false);
  }
  SetBar(0.0f);
  ++Constants::totalComputersHacked;
  // With a total of 2, the first computer leaves the count at 1 and the second sets the flag. This
  // comes before the clearance check below, so the check runs on current values.
  if (Constants::totalComputersHacked == Constants::totalComputers) Constants::computerHackingCleared = true;
  GameManager* manager = GameManager::instance;
  // Without a manager the count and the flag still stand; only the message and the clearance check
  // are skipped.
  if (!manager) return;
  if (const char* message = ComputerMessageFor(Constants::GetMode(), Constants::levelSelected)) {
    manager->ShowDialogue(message);
  }
  manager->CheckObjectiveClearance();
}

void TriggerHandler::RescuePrisoner(engine::GameObject& prisoner) {
  // Once re-tagged, the prisoner no longer matches the stay and exit branches, so the flag and the
  // bar have to be reset here.
  prisoner.tag = "Untagged";
  boolPrisonEscape = false;
  ShowBar(false);
  SetBar(0.0f);
  ++Constants::prisonerRescuedCounter;
  if (Constants::prisonerRescuedCounter == Constants::totalPrisoners) Constants::prisonersClear = true;
  if (GameManager* manager = GameManager::instance) {
    manager->ShowDialogue("Hostage Rescued");
    manager->CheckObjectiveClearance();
  }
  if (auto* animator = prisoner.GetComponentInChildren<engine::Animator>()) animator->Play("Running");
  // Sets the prisoner off along his route; the sequence below removes him wherever he has got to.
  if (auto* route = prisoner.GetComponent<path::PathFollower>()) route->SetEnabled(true);
  StartSequence(DeactivatePrisoner(&prisoner));
}

// Takes a handle because the prisoner may be destroyed during the wait; Deactivate ignores a null.
// The wait is on real time, not game time.
engine::Sequence TriggerHandler::DeactivatePrisoner(engine::Handle<engine::GameObject> obj) {
  co_await engine::RealSeconds{prisonerRemoval};
  Deactivate(obj.Get());
}

// Letting go early costs all the progress: a bar at 0.9 drops to 0 and the next hold starts over.
void TriggerHandler::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag("DeactivateMine")) {
    boolMineDeactivation = false;
    ShowBar(false);
    SetBar(0.0f);
  }
  if (object.CompareTag("Computer")) {
    boolComputerDeactivation = false;
    ShowBar(false);
    SetBar(0.0f);
  }
  if (object.CompareTag("Prisoner")) {
    boolPrisonEscape = false;
    ShowBar(false);
    SetBar(0.0f);
  }
}
