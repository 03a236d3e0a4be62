#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/ui/Slider.h"

namespace fps {
class PlayerVitals;
class WeaponEffects;
}  // namespace fps

// The player's trigger volume (a child of the player's body, moving with it), turning what it
// touches into mission play by the other collider's tag: cash and item pickups, security-camera
// alarms, the hold-to-use actions (rescue a prisoner, defuse a mine, disable a computer) with
// their one shared progress bar, and the instant deaths of a mine's blast zone and a suicide
// bomber.
//
// The bar fills by 0.6 a second of game time for each hold zone's flag that is set (mine, computer,
// prisoner), in FixedUpdate, so before the step's trigger reports; every flag that filled it is
// cleared in the step it reaches 1, and that step's first stay report of a full zone performs the
// action and empties the bar. Cash, items, camera triggers and rescued prisoners are re-tagged
// "Untagged" so that each acts once.
class TriggerHandler : public engine::Component {
 public:
  engine::Handle<engine::Slider> slider;
  bool boolMineDeactivation = false;
  bool boolComputerDeactivation = false;
  bool boolPrisonEscape = false;

  void Start() override;
  // The progress step.
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  fps::PlayerVitals* player() const { return vitals.Get(); }

 private:
  void FatalBlast();
  void ShowBar(bool shown) const;
  void SetBar(float value) const;
  float Bar() const;
  void DisableComputer(engine::GameObject& computer);
  void RescuePrisoner(engine::GameObject& prisoner);
  engine::Sequence DeactivatePrisoner(engine::Handle<engine::GameObject> obj);

  engine::Handle<fps::WeaponEffects> weaponBehaviourEffect;
  engine::Handle<fps::PlayerVitals> vitals;
};
