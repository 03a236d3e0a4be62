/*
 * Runs the in-level side of a session: it loads the player's stored weapons, grenades and look
 * setting into the scene's objects at start-up, then serves as the single point through which
 * other code updates the HUD, the sniper scope, auto-shoot and short messages. Awake publishes the
 * static instance, and Start then picks the health bar and equips the rack. Persistent values are
 * read and written through Constants, while input and look changes go to the InputControl and
 * SmoothMouseLook instances. Most scene references are tested before use, so a level lacking one
 * skips that effect.
 */
#include "game/session/GameManager.h"

#include <algorithm>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/storage/ClickSound.h"
#include "game/missions/WeaponAdjustment.h"
#include "game/storage/ScreenObject.h"
#include "game/storage/Constants.h"
#include "game/storage/FirstGunValues.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

GameManager* GameManager::instance = nullptr;

namespace {

// selectedPlayerHealthSlider is left out of the list because Start derives it from
// playerExtraHealthSlider.
const engine::Registration<GameManager> registration("GameManager", [](engine::TypeBuilder<GameManager>& type) {
  type.Field("PW", &GameManager::PW)
      .Field("autoShootOnButton", &GameManager::autoShootOnButton)
      .Field("autoShootOffButton", &GameManager::autoShootOffButton)
      .Field("rightFireButton", &GameManager::rightFireButton)
      .Field("leftFireButton", &GameManager::leftFireButton)
      .Field("hideControlsOnAim", &GameManager::hideControlsOnAim)
      .Field("PlayerControls", &GameManager::PlayerControls)
      .Field("pausePanel", &GameManager::pausePanel)
      .Field("headShotImage", &GameManager::headShotImage)
      .Field("sirenSound", &GameManager::sirenSound)
      .Field("levelCompleteDialogue", &GameManager::levelCompleteDialogue)
      .Field("levelFailDialogue", &GameManager::levelFailDialogue)
      .Field("dialoguePanel", &GameManager::dialoguePanel)
      .Field("objectiveCompletedDialogue", &GameManager::objectiveCompletedDialogue)
      .Field("mainPlayer", &GameManager::mainPlayer)
      .Field("enemyBackupGroup", &GameManager::enemyBackupGroup)
      .Field("enemyBackupMessage", &GameManager::enemyBackupMessage)
      .Field("loadingPanel", &GameManager::loadingPanel)
      .Field("settingScreen", &GameManager::settingScreen)
      .Field("finalObjectivePanel", &GameManager::finalObjectivePanel)
      .Field("enemiesToAdd", &GameManager::enemiesToAdd)
      .Field("playerHealthSlider", &GameManager::playerHealthSlider)
      .Field("playerExtraHealthSlider", &GameManager::playerExtraHealthSlider)
      .Field("loadingSlider", &GameManager::loadingSlider)
      .Field("settingSensitivity", &GameManager::settingSensitivity)
      .Field("headShotClip", &GameManager::headShotClip)
      .Field("buttonClickSound", &GameManager::buttonClickSound)
      .Field("mainAudioSource", &GameManager::mainAudioSource)
      .Field("levelCashText", &GameManager::levelCashText)
      .Field("dialogueText", &GameManager::dialogueText)
      .Field("counterText", &GameManager::counterText)
      .Field("totalAmmoText", &GameManager::totalAmmoText)
      .Field("ammoLeftText", &GameManager::ammoLeftText)
      .Field("grenadesLeftText", &GameManager::grenadesLeftText)
      .Field("totalTerroristsKilled", &GameManager::totalTerroristsKilled)
      .Field("totalAmountForTerrorists", &GameManager::totalAmountForTerrorists)
      .Field("totalHeadShots", &GameManager::totalHeadShots)
      .Field("totalAmountForHeadShots", &GameManager::totalAmountForHeadShots)
      .Field("totalCashCollected", &GameManager::totalCashCollected)
      .Field("totalEarning", &GameManager::totalEarning)
      .Field("pauseTerroristsKilled", &GameManager::pauseTerroristsKilled)
      .Field("pauseTotalTerrorists", &GameManager::pauseTotalTerrorists)
      .Field("pauseCashCollected", &GameManager::pauseCashCollected)
      .Field("LF_totalTerroristsKilled", &GameManager::LF_totalTerroristsKilled)
      .Field("LF_totalAmountForTerrorists", &GameManager::LF_totalAmountForTerrorists)
      .Field("LF_totalHeadShots", &GameManager::LF_totalHeadShots)
      .Field("LF_totalAmountForHeadShots", &GameManager::LF_totalAmountForHeadShots)
      .Field("LF_totalCashCollected", &GameManager::LF_totalCashCollected)
      .Field("LF_totalEarning", &GameManager::LF_totalEarning)
      .Method("SetLookSensitivity", &GameManager::SetLookSensitivity)
      .Method("SniperSensitivityController", &GameManager::SniperSensitivityController)
      .Method("TurnAutoShootOn", &GameManager::TurnAutoShootOn)
      .Method("TurnAutoShootOff", &GameManager::TurnAutoShootOff)
      .Method("CheckObjectiveClearance", &GameManager::CheckObjectiveClearance)
      .Method("OnNextButtonCall", &GameManager::OnNextButtonCall)
      .Method("BonusRewardAd", &GameManager::BonusRewardAd)
      .Method("OnFinalObjectiveNext", &GameManager::OnFinalObjectiveNext)
      .Method("OnPauseButtonClick", &GameManager::OnPauseButtonClick)
      .Method("OnResumeButtonClick", &GameManager::OnResumeButtonClick)
      .Method("OnRestartButtonClick", &GameManager::OnRestartButtonClick)
      .Method("OnMainMenuButtonClick", &GameManager::OnMainMenuButtonClick)
      .Method("OnSettingsButtonClick", &GameManager::OnSettingsButtonClick)
      .Method("OnSettingCloseClick", &GameManager::OnSettingCloseClick)
      .Method("StartCountDown", &GameManager::StartCountDown)
      .Method("ShowDialogue", &GameManager::ShowDialogue);
});

// The look sensitivity the player stored, as the look controller's multiplier.
void ApplyLookSensitivity(float sensitivity) {
  // Both axes get the same multiplier. With no look controller nothing is applied, but the stored
  // setting is untouched and the next SetScreenSensitivity call applies it.
  if (SmoothMouseLook* look = SmoothMouseLook::instance) {
    look->YSensitivity = sensitivity;
    look->XSensitivity = sensitivity;
  }
}

// Already on the look controller's scale, so it is not divided by ten as the stored setting is:
// 0.03 corresponds to a stored 0.3.
constexpr float scopeSensitivity = 0.03f;

// A gun's spread in the scene is its spread at the accuracy it starts with; every point the
// armory's upgrades add narrows the cone in proportion (a fully upgraded pistol, 27 to 37,
// shoots within 0.73 of it). A stored value at or below the first one never widens it, and none
// narrows it past a quarter.
float SpreadFactor(int gun, int accuracy) {
  // The index is not checked here; EquipOwnedWeapons passes 0 to 5.
  const int first = firstGunValues[static_cast<size_t>(gun)].accuracy;
  if (accuracy <= first) return 1.0f;
  // The casts keep this from being an integer division, which would give 0 for every upgraded gun.
  // The floor takes over beyond four times the first accuracy: 27 to 120 gives 0.225, raised to
  // 0.25.
  return std::max(0.25f, static_cast<float>(first) / static_cast<float>(accuracy));
}

}  // namespace

void GameManager::Awake() { instance = this; }

// Clears the pointer only while it still refers to this object, so a manager that woke later and
// replaced it is not lost.
void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  // UpdatePlayerHealth writes to whichever bar is chosen here and does nothing until one is.
  selectedPlayerHealthSlider = playerExtraHealthSlider;
  if (playerExtraHealthSlider) playerExtraHealthSlider->gameObject().SetActive(true);
  if (playerHealthSlider) playerHealthSlider->gameObject().SetActive(false);
  Constants::currentEnemyBackup = 0;
  // Sets the flag directly rather than through TurnAutoShootOn, so the auto-shoot and fire buttons
  // keep the visibility they already have.
  if (InputControl::instance) InputControl::instance->autoShoot = true;
  SetScreenSensitivity();
  EquipOwnedWeapons();
}

// Gives null for a missing rack, a position outside it, an empty slot or an object without a
// WeaponUnit, so callers need only test the result.
fps::WeaponUnit* GameManager::RackUnit(int position) const {
  if (!PW || position < 0 || position >= static_cast<int>(PW->weaponOrder.size())) return nullptr;
  const engine::Handle<engine::GameObject>& entry = PW->weaponOrder[position];
  return entry ? entry->GetComponent<fps::WeaponUnit>() : nullptr;
}

// Grenades occupy the rack's last slot. An empty rack asks for position -1, which RackUnit turns
// into null.
fps::WeaponUnit* GameManager::GrenadeUnit() const {
  return PW ? RackUnit(static_cast<int>(PW->weaponOrder.size()) - 1) : nullptr;
}

// Meant to run once per scene, from Start, since the spread is scaled in place: a second run would
// take a factor of 0.73 down to about 0.53.
void GameManager::EquipOwnedWeapons() {
  for (int gun = 0; gun < 6; ++gun) {
    if (Constants::GetGunStatus(gun) != 1) continue;
    // Gun n sits at rack position n + 1, so guns 0 to 5 fill positions 1 to 6 and position 0 is
    // never touched. The rack needs at least eight entries for the grenades' last slot to be
    // distinct from a gun's.
    fps::WeaponUnit* unit = RackUnit(gun + 1);
    if (!unit) continue;
    unit->haveWeapon = true;
    unit->damage = static_cast<float>(Constants::GetWeaponDamageStat(gun));
    unit->range = static_cast<float>(Constants::GetWeaponRangeStat(gun));
    unit->shotSpread *= SpreadFactor(gun, Constants::GetWeaponAccuracyStat(gun));
  }
  const int grenades = Constants::GetGrenadeAmount();
  // With no grenades stored, the unit and the HUD figure stay as the scene set them.
  if (grenades < 1) return;
  if (fps::WeaponUnit* unit = GrenadeUnit()) {
    unit->haveWeapon = true;
    unit->ammo = grenades;
  }
  UpdateGrenadeAmount(grenades);
}

// The stored setting is ten times the multiplier: a stored 5 gives 0.5.
void GameManager::SetScreenSensitivity() { ApplyLookSensitivity(Constants::GetSensitivityValue() / 10.0f); }

// Stores the slider's value first, because SetScreenSensitivity reads it back from storage.
void GameManager::SetLookSensitivity() {
  if (settingSensitivity) Constants::SetSensitivity(settingSensitivity->value());
  SetScreenSensitivity();
}

// 0 toggles the scope and 1 leaves it; other values do nothing.
void GameManager::SniperSensitivityController(int x) {
  WeaponAdjustment* sniper = WeaponAdjustment::instance;
  // WeaponAdjustment::OnDisable relies on this order: it calls here with 1 before clearing
  // sniperIsActive, otherwise this test would return and leave the controls hidden.
  if (!sniper || !sniper->sniperIsActive) return;
  if (x == 0 && !sniper->sniperAimIsActive) {
    sniper->sniperAimIsActive = true;
    HideObject(hideControlsOnAim);
    ApplyLookSensitivity(scopeSensitivity);
  } else if (x == 0 || x == 1) {
    // Reached by 0 with the scope up, or by 1 in either state; with the scope already down it
    // merely restores the normal view again.
    sniper->sniperAimIsActive = false;
    ShowObject(hideControlsOnAim);
    SetScreenSensitivity();
  }
}

// Stores the count as well as showing it; ShowGrenadeAmount changes the HUD alone.
void GameManager::UpdateGrenadeAmount(int grenadesLeft) {
  Constants::SetGrenadeAmount(grenadesLeft);
  ShowGrenadeAmount(grenadesLeft);
}

void GameManager::ShowGrenadeAmount(int grenades) {
  if (grenadesLeftText) grenadesLeftText->text = std::to_string(grenades);
}

void GameManager::UpdateGameplayCash() {
  if (levelCashText) levelCashText->text = std::to_string(Constants::levelCash);
}

void GameManager::UpdateAmmoText(int bulletsLeft, int bulletsPerClip) {
  if (ammoLeftText) ammoLeftText->text = std::to_string(bulletsLeft);
  if (totalAmmoText) totalAmmoText->text = std::to_string(bulletsPerClip);
}

void GameManager::OnHeadShotCall() {
  if (mainAudioSource && headShotClip) mainAudioSource->PlayOneShot(headShotClip);
  ShowObject(headShotImage);
}

// Firing by hand and auto-shoot exclude each other on screen: the two fire buttons are hidden here
// and brought back by TurnAutoShootOff.
void GameManager::TurnAutoShootOn() {
  if (InputControl::instance) InputControl::instance->autoShoot = true;
  HideObject(autoShootOffButton);
  ShowObject(autoShootOnButton);
  HideObject(rightFireButton);
  HideObject(leftFireButton);
}

void GameManager::TurnAutoShootOff() {
  if (InputControl::instance) InputControl::instance->autoShoot = false;
  HideObject(autoShootOnButton);
  ShowObject(autoShootOffButton);
  ShowObject(rightFireButton);
  ShowObject(leftFireButton);
}

void GameManager::OnOutOfGreandes() {
  Constants::SetGrenadeAmount(0);
  // The grenades stop counting as owned before the wheel input below asks for another weapon.
  if (fps::WeaponUnit* unit = GrenadeUnit()) unit->haveWeapon = false;
  // Imitates a turn of the mouse wheel; changeWeapon resets it after one real second.
  if (InputControl::instance) InputControl::instance->mouseWheel = 1.0f;
  StartSequence(changeWeapon());
}

engine::Sequence GameManager::changeWeapon() {
  co_await engine::RealSeconds{1.0f};
  // The instance is tested again because it may have gone during the wait.
  if (InputControl::instance) InputControl::instance->mouseWheel = 0.0f;
}

void GameManager::UpdatePlayerHealth(int healthValue) {
  engine::Slider* bar = selectedPlayerHealthSlider.Get();
  if (!bar) return;
  bar->SetValue(static_cast<float>(healthValue));
  // The colour follows the value the bar holds after the update, not healthValue, so the two agree
  // even if the slider limits what it accepts.
  const float shown = bar->value();
  engine::Image* fill = bar->fillRect ? bar->fillRect->gameObject().GetComponent<engine::Image>() : nullptr;
  if (!fill) return;
  // The bounds are strict: 41 is green, 40 and 21 are yellow, 20 is red.
  if (shown > 40.0f) {
    fill->color = {0.0f, 1.0f, 0.0f, 1.0f};
  } else if (shown > 20.0f) {
    fill->color = {1.0f, 0.92f, 0.016f, 1.0f};
  } else {
    fill->color = {1.0f, 0.0f, 0.0f, 1.0f};
  }
}

void GameManager::ShowDialogue(std::string textToShow) { StartSequence(OnShowDialogueCall(std::move(textToShow))); }

// The text is taken by value so that the coroutine owns it and does not depend on the caller's
// string.
engine::Sequence GameManager::OnShowDialogueCall(std::string text) {
  ShowObject(dialoguePanel);
  if (dialogueText) dialogueText->text = text;
  // Real time, so the panel also closes while the game is paused.
  co_await engine::RealSeconds{1.5f};
  HideObject(dialoguePanel);
}

void GameManager::Click() { PlayClickSound(mainAudioSource.Get(), buttonClickSound); }
