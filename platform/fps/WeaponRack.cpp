#include "platform/fps/WeaponRack.h"

#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/fps/Reticle.h"
#include "platform/fps/WeaponUnit.h"

namespace fps {
namespace {

void CheckRack(const WeaponRack& rack, engine::CheckReport& report) {
  const int count = rack.count();
  if (count == 0) {
    report.Problem("weaponOrder", "lists no weapons; the rack needs at least the grenade slot");
    return;
  }
  for (int i = 0; i < count; ++i) {
    const engine::GameObject* entry = rack.weaponOrder[static_cast<size_t>(i)].Get();
    if (!entry) {
      report.Problem("weaponOrder", "entry " + std::to_string(i) + " names no object");
    } else if (!entry->GetComponent<WeaponUnit>()) {
      report.Problem("weaponOrder", "entry " + std::to_string(i) + " (\"" + entry->name + "\") carries no WeaponUnit");
    }
  }
  if (rack.grenadeWeapon != count - 1) {
    report.Problem("grenadeWeapon", "must be the grenade slot, the last entry of weaponOrder (" +
                                        std::to_string(count - 1) + "), found " + std::to_string(rack.grenadeWeapon));
  } else if (const WeaponUnit* grenade = rack.UnitAt(count - 1); grenade && grenade->doReload) {
    report.Problem("grenadeWeapon", "entry " + std::to_string(count - 1) + " (\"" + grenade->gameObject().name +
                                        "\") is no grenade slot: its weapon reloads (doReload true)");
  }
  if (rack.firstWeapon < 0 || rack.firstWeapon >= count) {
    report.Problem("firstWeapon", "must be a position of weaponOrder, 0 to " + std::to_string(count - 1) + ", found " +
                                      std::to_string(rack.firstWeapon));
  }
  if (!(rack.switchDelay >= 0.0f)) report.Problem("switchDelay", "must be 0 or more");
}

const engine::Registration<WeaponRack> registration("WeaponRack", [](engine::TypeBuilder<WeaponRack>& type) {
  type.Field("weaponOrder", &WeaponRack::weaponOrder)
      .Field("grenadeWeapon", &WeaponRack::grenadeWeapon)
      .Field("firstWeapon", &WeaponRack::firstWeapon)
      .Field("switchDelay", &WeaponRack::switchDelay)
      .Field("ammoDisplay", &WeaponRack::ammoDisplay)
      .Method("SelectNext", &WeaponRack::SelectNext)
      .Method("SelectPrevious", &WeaponRack::SelectPrevious)
      .Method("SelectWeapon", &WeaponRack::SelectWeapon)
      .Check(CheckRack);
});

template <class T>
T* FirstInScene() {
  const std::vector<T*> found = engine::World::current().FindObjectsOfType<T>();
  return found.empty() ? nullptr : found.front();
}

}  // namespace

WeaponUnit* WeaponRack::UnitAt(int position) const {
  if (position < 0 || position >= count()) return nullptr;
  const engine::GameObject* entry = weaponOrder[static_cast<size_t>(position)].Get();
  if (!entry) return nullptr;
  if (units.size() != weaponOrder.size()) units.assign(weaponOrder.size(), {});
  engine::Handle<WeaponUnit>& known = units[static_cast<size_t>(position)];
  // Still there and still on that entry's object: the entry's first unit, as none comes before it.
  if (WeaponUnit* unit = known.Get(); unit && &unit->gameObject() == entry) return unit;
  WeaponUnit* unit = entry->GetComponent<WeaponUnit>();
  known = unit;
  return unit;
}

WeaponUnit* WeaponRack::CurrentUnit() const { return UnitAt(current); }

void WeaponRack::Awake() {
  // Slot numbers are the positions; only the drawn weapon's object is active.
  for (int i = 0; i < count(); ++i) {
    if (WeaponUnit* unit = UnitAt(i)) unit->weaponNumber = i;
    if (engine::GameObject* entry = weaponOrder[static_cast<size_t>(i)].Get()) entry->SetActive(false);
  }
  FindPlayer();
}

void WeaponRack::FindPlayer() {
  // The camera's controller names the player and the view pivot; a scene without one (a test
  // range of the framework alone) has a single player record to use.
  if (const CameraControl* control = gameObject().GetComponentInParent<CameraControl>()) {
    if (control->playerObj) inputRecord = control->playerObj->GetComponent<InputRecord>();
    if (control->viewPivot) lookState = control->viewPivot->GetComponent<LookState>();
  }
  if (!inputRecord) inputRecord = FirstInScene<InputRecord>();
  if (!lookState) lookState = FirstInScene<LookState>();
  camera = gameObject().GetComponentInParent<engine::Camera>();
  if (!camera) camera = engine::Camera::Main(engine::World::current());
}

void WeaponRack::Start() {
  FindPlayer();
  if (camera) baseFov = camera->fieldOfView;
}

void WeaponRack::Update() {
  // The first draw waits for the first frame, when every component has started: the game
  // equips the owned weapons when it starts, maybe after the rack.
  if (current < 0) {
    if (const WeaponUnit* first = UnitAt(firstWeapon); first && first->haveWeapon) {
      SelectWeapon(firstWeapon);
    } else {
      Step(1);
    }
  }
  if (const InputRecord* record = input()) ReadSelectionInput(*record);
  QuickThrow();
  // A paused game switches nothing; what was asked for waits.
  if (pendingStep == 0 && pendingPosition < 0) return;
  if (!(engine::Time::deltaTime() > 0.0f) || engine::Time::timeAsDouble() < nextSwitchTime) return;
  const int step = pendingStep;
  const int position = pendingPosition;
  pendingStep = 0;
  pendingPosition = -1;
  if (position >= 0) {
    SelectWeapon(position);
  } else {
    Step(step);
  }
}

void WeaponRack::ReadSelectionInput(const InputRecord& record) {
  // One step each time the weapon-change value turns above or below 0, however long it stays.
  const float wheel = record.mouseWheel;
  if (wheel > 0.0f && !(lastWheel > 0.0f)) Request(1, -1);
  if (wheel < 0.0f && !(lastWheel < 0.0f)) Request(-1, -1);
  lastWheel = wheel;
  if (record.selectNextPress) Request(1, -1);
  if (record.selectPrevPress) Request(-1, -1);
  if (record.selectGrenPress) Request(0, grenadeWeapon);
  // The grenade key throws one at once, from whatever is in hand.
  const bool grenadeKey = record.grenadeHold && !lastGrenadeHold;
  lastGrenadeHold = record.grenadeHold;
  if (grenadeKey && !quickThrow) {
    const WeaponUnit* grenades = UnitAt(grenadeWeapon);
    if (grenades && grenades->haveWeapon && grenades->ammo > 0) {
      quickThrow = true;
      quickReturn = current == grenadeWeapon ? -1 : current;
      SelectWeapon(grenadeWeapon);
    }
  }
  for (int number = 0; number <= 9; ++number) {
    if (record.SelectWeaponPress(number)) Request(0, number);
  }
}

void WeaponRack::QuickThrow() {
  if (!quickThrow || !(engine::Time::deltaTime() > 0.0f)) return;
  WeaponUnit* grenades = UnitAt(grenadeWeapon);
  if (!grenades || current != grenadeWeapon) {
    // Something else was drawn meanwhile (the game moves on after the last grenade).
    quickThrow = false;
    return;
  }
  if (!thrown) {
    if (grenades->busy()) return;
    grenades->Fire();
    thrown = true;
    return;
  }
  // Back to the weapon in hand before, once the throw is over.
  if (grenades->busy()) return;
  quickThrow = thrown = false;
  if (quickReturn >= 0 && pendingStep == 0 && pendingPosition < 0) SelectWeapon(quickReturn);
}

void WeaponRack::Request(int step, int position) {
  // The latest request wins.
  pendingStep = step;
  pendingPosition = position;
}

void WeaponRack::Step(int direction) {
  const int n = count();
  if (n == 0 || direction == 0) return;
  const int from = current >= 0 ? current : (direction > 0 ? -1 : n);
  for (int i = 1; i <= n; ++i) {
    const int position = ((from + direction * i) % n + n) % n;
    if (position == current) return;
    if (const WeaponUnit* unit = UnitAt(position); unit && unit->haveWeapon) {
      SelectWeapon(position);
      return;
    }
  }
}

void WeaponRack::SelectNext() { Step(1); }

void WeaponRack::SelectPrevious() { Step(-1); }

void WeaponRack::SelectWeapon(int position) {
  WeaponUnit* next = UnitAt(position);
  if (!next || !next->haveWeapon || position == current) return;
  if (engine::GameObject* drawn = current >= 0 ? weaponOrder[static_cast<size_t>(current)].Get() : nullptr) {
    drawn->SetActive(false);
  }
  current = position;
  next->gameObject().SetActive(true);
  nextSwitchTime = engine::Time::timeAsDouble() + switchDelay;
  next->Draw();
}

void WeaponRack::GiveWeapon(int position, int rounds) {
  WeaponUnit* unit = UnitAt(position);
  if (!unit) return;
  const bool wasOwned = unit->haveWeapon;
  unit->haveWeapon = true;
  unit->GiveAmmo(rounds);
  if (!wasOwned) SelectWeapon(position);
}

InputRecord* WeaponRack::input() const { return inputRecord.Get(); }

LookState* WeaponRack::look() const { return lookState.Get(); }

engine::Camera* WeaponRack::viewCamera() const { return camera.Get(); }

Reticle* WeaponRack::reticle() const {
  // The crosshair is made when the player starts, maybe after the rack: look again now and
  // then until it is there.
  if (!crosshair && engine::Time::frameCount() >= nextReticleSearch) {
    crosshair = FirstInScene<Reticle>();
    nextReticleSearch = engine::Time::frameCount() + 30;
  }
  return crosshair.Get();
}

}  // namespace fps
