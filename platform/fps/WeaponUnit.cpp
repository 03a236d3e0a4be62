// The weapon's life: registration and load checks, start, drawing, the per-frame step (input,
// sights, kick recovery, ammunition display) and the late step (aim-ray slot, then the model's
// pose and the crosshair).
#include "platform/fps/WeaponUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/Reticle.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponViewModel.h"

namespace fps {
namespace {

void CheckUnit(const WeaponUnit& unit, engine::CheckReport& report) {
  // The comparison is negated so that NaN, which fails every comparison, is reported too. The
  // limit is printed as an int, so pass whole numbers.
  const auto atLeast = [&](const char* field, float value, float least) {
    if (!(value >= least)) {
      report.Problem(field, "must be " + std::to_string(static_cast<int>(least)) + " or more, found " +
                                std::to_string(value));
    }
  };
  const auto count = [&](const char* field, int value) {
    if (value < 0) report.Problem(field, "must be 0 or more, found " + std::to_string(value));
  };
  count("bulletsPerClip", unit.bulletsPerClip);
  count("bulletsLeft", unit.bulletsLeft);
  count("ammo", unit.ammo);
  // A negative magazine size is already reported above, so it is left out here rather than
  // reported twice.
  if (unit.doReload && unit.bulletsLeft > unit.bulletsPerClip && unit.bulletsPerClip >= 0) {
    report.Problem("bulletsLeft", "holds " + std::to_string(unit.bulletsLeft) + ", more than the magazine (" +
                                      std::to_string(unit.bulletsPerClip) + ")");
  }
  atLeast("damage", unit.damage, 0.0f);
  atLeast("meleeSwingDelay", unit.meleeSwingDelay, 0.0f);
  atLeast("reloadTime", unit.reloadTime, 0.0f);
  atLeast("drawTime", unit.drawTime, 0.0f);
  atLeast("penetration", unit.penetration, 0.0f);
  if (!(unit.range > 0.0f)) report.Problem("range", "must be above 0, found " + std::to_string(unit.range));
  if (!(unit.fireRate > 0.0f)) report.Problem("fireRate", "must be above 0, found " + std::to_string(unit.fireRate));
  if (unit.projectileCount < 1) {
    report.Problem("projectileCount", "must be 1 or more, found " + std::to_string(unit.projectileCount));
  }
  // Strictly inside these bounds the half angle has a finite, positive tangent, which LateUpdate
  // divides by.
  if (!(unit.zoomFieldOfView > 0.0f && unit.zoomFieldOfView < 180.0f)) {
    report.Problem("zoomFieldOfView", "must lie between 0 and 180 degrees, found " + std::to_string(unit.zoomFieldOfView));
  }
}

const engine::Registration<WeaponUnit> registration("WeaponUnit", [](engine::TypeBuilder<WeaponUnit>& type) {
  type.Field("haveWeapon", &WeaponUnit::haveWeapon)
      .Field("damage", &WeaponUnit::damage)
      .Field("range", &WeaponUnit::range)
      .Field("shotSpread", &WeaponUnit::shotSpread)
      .Field("bulletsLeft", &WeaponUnit::bulletsLeft)
      .Field("bulletsPerClip", &WeaponUnit::bulletsPerClip)
      .Field("ammo", &WeaponUnit::ammo)
      .Field("doReload", &WeaponUnit::doReload)
      .Field("meleeSwingDelay", &WeaponUnit::meleeSwingDelay)
      .Field("unarmed", &WeaponUnit::unarmed)
      .Field("fireRate", &WeaponUnit::fireRate)
      .Field("reloadTime", &WeaponUnit::reloadTime)
      .Field("reloadOneByOne", &WeaponUnit::reloadOneByOne)
      .Field("semiAuto", &WeaponUnit::semiAuto)
      .Field("projectileCount", &WeaponUnit::projectileCount)
      .Field("zoomFieldOfView", &WeaponUnit::zoomFieldOfView)
      .Field("zoomSpreadFactor", &WeaponUnit::zoomSpreadFactor)
      .Field("aimTime", &WeaponUnit::aimTime)
      .Field("drawTime", &WeaponUnit::drawTime)
      .Field("kickUp", &WeaponUnit::kickUp)
      .Field("kickSide", &WeaponUnit::kickSide)
      .Field("penetration", &WeaponUnit::penetration)
      .Field("penetrationDamage", &WeaponUnit::penetrationDamage)
      .Field("hitForce", &WeaponUnit::hitForce)
      .Field("noiseRadius", &WeaponUnit::noiseRadius)
      .Field("throwSpeed", &WeaponUnit::throwSpeed)
      .Field("shotSound", &WeaponUnit::shotSound)
      .Field("reloadSound", &WeaponUnit::reloadSound)
      .Field("emptySound", &WeaponUnit::emptySound)
      .Field("grenadeTemplate", &WeaponUnit::grenadeTemplate)
      .Field("scopeOverlay", &WeaponUnit::scopeOverlay)
      .Field("viewModel", &WeaponUnit::viewModel)
      .Field("bulletTemplate", &WeaponUnit::bulletTemplate)
      .Field("bulletPos", &WeaponUnit::bulletPos)
      .Method("Fire", &WeaponUnit::Fire)
      .Method("Reload", &WeaponUnit::Reload)
      .Check(CheckUnit);
});

// Smooth start and end of the sights' travel.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void WeaponUnit::Awake() {
  owner = gameObject().GetComponentInParent<WeaponRack>();
  audio = gameObject().GetComponent<engine::AudioSource>();
  if (!viewModel) viewModel = gameObject().GetComponentInChildren<WeaponViewModel>(true);
  if (scopeOverlay) scopeOverlay->SetActive(false);
}

void WeaponUnit::Start() {
  if (hooks().starting) hooks().starting(*this);
  // Starting from the present pitch keeps the first LateUpdate from taking the whole angle for one
  // sudden turn.
  lastInputY = rack() && rack()->look() ? rack()->look()->inputY : 0.0f;
  if (hooks().started) hooks().started(*this);
}

void WeaponUnit::Draw() {
  const double now = engine::Time::timeAsDouble();
  // busy() holds until readyTime: drawn at 10.0 s with a drawTime of 0.5, the weapon is ready at
  // 10.5.
  readyTime = drawnAt = now + drawTime;
  aimBlend = 0.0f;
  bloom = 0.0f;
  // A fire button held through the switch is no new press.
  const InputRecord* record = rack() ? rack()->input() : nullptr;
  lastFireHold = record && record->fireHold;
  lastReloadPress = record && record->reloadPress;
  if (WeaponViewModel* model = viewModel.Get()) {
    // A throwing weapon with nothing left is drawn with its model hidden.
    model->gameObject().SetActive(!OutOfThrows());
    model->BeginDraw(drawTime);
  }
  if (hooks().drawn) hooks().drawn(*this);
}

void WeaponUnit::OnDisable() {
  // Put away: a reload in progress is abandoned, the sights come down, the view settles.
  StopAllSequences();
  // Left set, the flag would keep the sights down at the next draw, since UpdateAim refuses to aim
  // during a reload.
  if (isReloading) {
    isReloading = false;
    if (viewModel) viewModel->EndReload();
  }
  aimBlend = 0.0f;
  // With the blend at 0 this hides the scope and, if this weapon had narrowed the view, puts the
  // base field of view back.
  ApplyAim();
  if (melee()) Guard(false);
  if (LookState* look = rack() ? rack()->look() : nullptr) {
    // kickApplied is the part UpdateKick has added and not yet taken back, so only that is
    // removed. The share Kick() wrote directly stays.
    look->recoilX -= kickApplied.x;
    look->recoilY -= kickApplied.y;
  }
  kickApplied = kickTarget = engine::Vector2(0.0f);
}

bool WeaponUnit::busy() const { return engine::Time::timeAsDouble() < readyTime; }

// Weapons that neither reload nor strike draw straight from `ammo`, so 0 there means an empty
// hand. Draw and ApplyAim hide the model on it.
bool WeaponUnit::OutOfThrows() const { return !doReload && !melee() && !unarmed && ammo <= 0; }

// The factors multiply: a shotSpread of 0.02 with 0.01 of bloom, full sights at a zoomSpreadFactor
// of 0.5 and full movement gives 0.03 * 0.5 * 1.6 = 0.024 radians.
float WeaponUnit::CurrentSpread() const {
  float moving = 0.0f;
  if (const InputRecord* record = rack() ? rack()->input() : nullptr) {
    // Capped because a full diagonal, 1 on both axes, has length 1.41 and would otherwise widen
    // the cone more than straight movement.
    moving = std::min(1.0f, std::hypot(record->moveX, record->moveY));
  }
  const float sights = 1.0f + (zoomSpreadFactor - 1.0f) * Ease(aimBlend);
  return (shotSpread + bloom) * sights * (1.0f + 0.6f * moving);
}

void WeaponUnit::Update() {
  const float deltaTime = engine::Time::deltaTime();
  // A paused game (time stopped) neither shoots nor counts.
  if (!(engine::Time::timeScale() > 0.0f && deltaTime > 0.0f)) return;
  // Comes first so that the aim request it stores is acted on by UpdateAim in the same frame.
  ReadInput();
  UpdateAim(deltaTime);
  UpdateKick(deltaTime);
  // Decays by a share of what is left, a tenth in a 0.02 s frame. The cap keeps a frame longer
  // than 0.2 s from removing more than there is.
  bloom = std::max(0.0f, bloom - bloom * std::min(1.0f, 5.0f * deltaTime));
  ShowAmmo();
  if (!melee() && !unarmed && hooks().ammoShown) hooks().ammoShown(*this);
}

void WeaponUnit::ReadInput() {
  const InputRecord* record = rack() ? rack()->input() : nullptr;
  if (!record) return;
  const bool pressed = record->fireHold && !lastFireHold;
  lastFireHold = record->fireHold;
  if (semiAuto) {
    // A press a moment too early, between two shots, still fires once the weapon is ready.
    constexpr double pressKept = 0.15;
    const double now = engine::Time::timeAsDouble();
    if (pressed) {
      // Taken before Fire(), which may itself change whether the weapon is busy. A press during a
      // reload is not kept.
      const bool early = busy() && !isReloading;
      Fire();
      pressTime = early ? now : -1.0;
    } else if (pressTime >= 0.0 && !busy()) {
      // Pressed at 10.00 with the weapon ready at 10.10, the shot goes off in the first frame from
      // then on. Ready only at 10.20, the press is older than 0.15 s and is dropped. Either way it
      // is used up, and -1 marks that none is waiting.
      if (now - pressTime <= pressKept) Fire();
      pressTime = -1.0;
    }
  } else if (record->fireHold) {
    // Asked for in every frame the button is held; no pacing is done here.
    Fire();
  }
  const bool reloadPressed = record->reloadPress && !lastReloadPress;
  lastReloadPress = record->reloadPress;
  if (reloadPressed) Reload();
  aimWanted = record->zoomHold;
}

void WeaponUnit::UpdateAim(float deltaTime) {
  // Guns raise their sights; a melee weapon raises its guard instead, which blocks melee blows.
  const bool canAim = aimWanted && !isReloading && !unarmed && (doReload || melee());
  // aimTime is the full travel: at 0.2 s a 0.02 s frame moves the blend by 0.1, so ten frames
  // raise the sights. An aimTime of 0 jumps there at once instead of dividing by zero. Letting go
  // midway lowers them from where they are.
  const float step = aimTime > 0.0f ? deltaTime / aimTime : 1.0f;
  aimBlend = std::clamp(aimBlend + (canAim ? step : -step), 0.0f, 1.0f);
  // The guard follows the button at once, without waiting for the blend, and is written each time
  // so that it also drops again.
  if (melee()) Guard(canAim);
  ApplyAim();
}

void WeaponUnit::Guard(bool up) {
  // The vitals are looked up on the object that carries the input record; without them nothing is
  // blocked.
  PlayerVitals* vitals = rack() && rack()->input() ? rack()->input()->gameObject().GetComponent<PlayerVitals>() : nullptr;
  if (vitals) vitals->blocking = up;
}

void WeaponUnit::ApplyAim() {
  // At a blend of 0.95 the eased value is already about 0.993, so the view has all but finished
  // narrowing when the overlay replaces the model.
  const bool scoped = scopeOverlay && aimBlend >= 0.95f;
  if (scopeOverlay && scopeOverlay->activeSelf() != scoped) scopeOverlay->SetActive(scoped);
  if (WeaponViewModel* model = viewModel.Get()) {
    const bool shown = !scoped && !OutOfThrows();
    if (model->gameObject().activeSelf() != shown) model->gameObject().SetActive(shown);
  }
  // The view narrows with the sights; a weapon that is not aiming leaves the view alone.
  engine::Camera* view = rack() ? rack()->viewCamera() : nullptr;
  // A melee weapon's blend is its guard, so it must not zoom. Its model's visibility has been
  // settled above.
  if (!view || melee()) return;
  // fovChanged allows one more write after the blend returns to 0, which restores the base value
  // exactly. After that the field of view is not touched until the next aim.
  if (aimBlend > 0.0f || fovChanged) {
    const float base = rack()->baseFieldOfView();
    // With a base of 60 and a zoom of 30 degrees, a blend of 0.5 eases to 0.5 and gives 45.
    view->fieldOfView = base + (zoomFieldOfView - base) * Ease(aimBlend);
    fovChanged = aimBlend > 0.0f;
  }
}

void WeaponUnit::Kick() {
  // A fifth of the climb stays, for the player to pull down; the rest springs back on its own.
  // More would have a thumb on a touch screen dragging down after every shot.
  constexpr float kept = 0.2f;
  // Full sights take 40% off the kick: a kickUp of 1.0 becomes 0.6, of which 0.12 goes to the view
  // for good and 0.48 to kickTarget.
  const float calm = 1.0f - 0.4f * Ease(aimBlend);
  const engine::Vector2 kick(engine::Random::Range(-kickSide, kickSide) * calm, kickUp * calm);
  if (LookState* look = rack() ? rack()->look() : nullptr) {
    look->recoilX += kick.x * kept;
    look->recoilY += kick.y * kept;
  }
  kickTarget += kick * (1.0f - kept);
  // Each shot adds 35% of shotSpread up to 150% of it, so without decay in between the fifth shot
  // reaches the cap.
  bloom = std::min(bloom + shotSpread * 0.35f, shotSpread * 1.5f);
  if (viewModel) viewModel->Kick(1.0f - 0.5f * Ease(aimBlend));
}

// Adds only the change in kickApplied to the look state, so the player's own turning is never
// overwritten and OnDisable knows how much to take back. From 0 towards a target of 1, a 0.01 s
// frame applies 0.4 and then lets the target sink to 0.93.
void WeaponUnit::UpdateKick(float deltaTime) {
  // The view rises quickly to the kick and settles back more slowly.
  const engine::Vector2 next = kickApplied + (kickTarget - kickApplied) * std::min(1.0f, 40.0f * deltaTime);
  if (LookState* look = rack() ? rack()->look() : nullptr) {
    look->recoilX += next.x - kickApplied.x;
    look->recoilY += next.y - kickApplied.y;
  }
  kickApplied = next;
  // Sinks after it has been used, which draws the view back over the next frames. Both caps at 1
  // stop a long frame from overshooting.
  kickTarget -= kickTarget * std::min(1.0f, 7.0f * deltaTime);
}

void WeaponUnit::ShowAmmo() {
  engine::GameObject* display = rack() ? rack()->ammoDisplay.Get() : nullptr;
  engine::Text* text = display ? display->GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  if (melee() || unarmed) {
    // Cleared so that the count of the weapon held before does not stay on screen.
    text->text.clear();
  } else if (!doReload) {
    text->text = std::to_string(ammo);
  } else {
    text->text = std::to_string(bulletsLeft) + " / " + std::to_string(ammo);
  }
}

void WeaponUnit::LateUpdate() {
  // The crosshair is shared, so only the drawn weapon may write to it.
  if (!rack() || rack()->CurrentUnit() != this) return;
  // By the late step the Reticle's Update has painted its regular colour, so a colour set in this
  // slot lasts for the frame.
  if (hooks().aiming) hooks().aiming(*this);
  const float deltaTime = engine::Time::deltaTime();
  float move = 0.0f;
  if (const InputRecord* record = rack()->input()) move = std::min(1.0f, std::hypot(record->moveX, record->moveY));
  engine::Vector2 turn(0.0f);
  if (const LookState* look = rack()->look()) {
    // horizontalDelta is already a change, while inputY is an angle that has to be compared with
    // the last frame's.
    turn = engine::Vector2(look->horizontalDelta, look->inputY - lastInputY);
    lastInputY = look->inputY;
  }
  if (WeaponViewModel* model = viewModel.Get()) model->Pose(deltaTime, aimBlend, move, turn);
  if (Reticle* crosshair = rack()->reticle()) {
    // The crosshair's scale is the unzoomed view's: with the sights narrowing the view the same
    // cone covers more of the screen, and the crosshair says so.
    float shown = CurrentSpread();
    if (const engine::Camera* view = rack()->viewCamera(); view && view->fieldOfView > 0.0f) {
      // With a base of 60 degrees narrowed to 30 the factor is tan 30 / tan 15, about 2.15.
      shown *= std::tan(glm::radians(rack()->baseFieldOfView()) * 0.5f) / std::tan(glm::radians(view->fieldOfView) * 0.5f);
    }
    crosshair->SetSpread(shown);
    crosshair->SetHidden(scopeOverlay && scopeOverlay->activeSelf());
  }
}

// Rounds go to the reserve, not the magazine; zero or a negative number leaves it as it is.
void WeaponUnit::GiveAmmo(int rounds) {
  if (rounds > 0) ammo += rounds;
  // A grenade in hand again shows the model.
  ApplyAim();
}

void WeaponUnit::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
  // Without an audio source or a clip the weapon simply stays silent.
  if (audio && clip) audio->PlayOneShot(clip);
}

}  // namespace fps
