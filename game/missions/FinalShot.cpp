/*
 * Flies a bullet in a straight line to a soldier with a camera behind it, as a state machine
 * stepped by Update. Follow must set the target before Start, which discards a shot without one.
 * Flight ends in Impact, which has the soldier killed through kill_rules; Watching ends in End,
 * which gives back the view and the speed. Both phases share one progress value from 0 to 1, and a
 * file-level handle marks the running shot.
 */
#include "game/missions/FinalShot.h"

#include <algorithm>
#include <cmath>

#include "game/storage/ScreenObject.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/KillRules.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/Particles.h"

namespace {

using engine::Vector3;

const engine::Registration<FinalShot> registration("FinalShot", [](engine::TypeBuilder<FinalShot>& type) {
  type.Field("slowMotion", &FinalShot::slowMotion)
      .Field("flightTime", &FinalShot::flightTime)
      .Field("lingerTime", &FinalShot::lingerTime)
      .Field("rideOffset", &FinalShot::rideOffset)
      .Field("holdDistance", &FinalShot::holdDistance)
      .Field("watchOffset", &FinalShot::watchOffset)
      .Field("view", &FinalShot::view)
      .Field("bulletModel", &FinalShot::bulletModel)
      .Check([](const FinalShot& shot, engine::CheckReport& report) {
        if (!(shot.slowMotion > 0.0f && shot.slowMotion <= 1.0f)) {
          report.Problem("slowMotion", "must be a time scale above 0 and at most 1, found " + std::to_string(shot.slowMotion));
        }
        if (!(shot.flightTime > 0.0f && std::isfinite(shot.flightTime))) {
          report.Problem("flightTime", "must be above 0 seconds, found " + std::to_string(shot.flightTime));
        }
        if (!(shot.holdDistance >= 0.0f && std::isfinite(shot.holdDistance))) {
          report.Problem("holdDistance", "must be 0 or more metres, found " + std::to_string(shot.holdDistance));
        }
        if (!(shot.lingerTime > 0.0f && std::isfinite(shot.lingerTime))) {
          report.Problem("lingerTime", "must be above 0 seconds, found " + std::to_string(shot.lingerTime));
        }
      });
});

engine::Handle<FinalShot> runningShot;

constexpr int bloodPieces = 10;

// Eases in and out: 0, 0.5 and 1 map to themselves and 0.25 to about 0.16, with zero slope at both
// ends so the view neither starts nor stops with a jerk.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

FinalShot* FinalShot::running() { return runningShot.Get(); }

void FinalShot::Follow(EnemyAi& soldier, const Vector3& aimPoint) {
  target = &soldier;
  from = transform().position();
  to = aimPoint;
}

void FinalShot::Start() {
  if (running() || !target) {
    // Marked Over so that OnDestroy leaves the camera and the time scale alone; they may belong to
    // the shot already running.
    phase = Phase::Over;
    engine::Destroy(&gameObject());
    return;
  }
  runningShot = this;
  from = transform().position();
  // A flight of almost no length gives no direction to look in, so the rotation is kept.
  if (glm::length(to - from) > 1e-4f) transform().LookAt(to);
  for (engine::GameObject* object : engine::World::current().FindGameObjectsWithTag("MainCamera")) {
    engine::Camera* camera = object->GetComponent<engine::Camera>();
    // The shot's own view is passed over in case it carries the tag too; the first other enabled
    // camera is remembered so that RestoreView can switch it back on.
    if (camera && camera->enabled() && camera != view.Get()) {
      playerView = camera;
      camera->SetEnabled(false);
      break;
    }
  }
  if (view) view->SetEnabled(true);
  phase = Phase::Flight;
  HoldPace();
  if (view) {
    view->transform().SetPosition(RidePoint());
    view->transform().LookAt(to);
  }
}

// Constant until the impact, then eased up to 1 during the watch: with slowMotion 0.2 and progress
// 0.5 it gives 0.6.
float FinalShot::Pace() const {
  if (phase != Phase::Watching) return slowMotion;
  return glm::mix(slowMotion, 1.0f, Smooth(progress));
}

void FinalShot::HoldPace() const {
  // Paused (0): the pause keeps its meaning; anything else running is the kill cam's pace.
  const float scale = engine::Time::timeScale();
  if (scale > 0.0f && scale != Pace()) engine::Time::SetTimeScale(Pace());
}

Vector3 FinalShot::RidePoint() const {
  const engine::Transform& bullet = transform();
  Vector3 point = bullet.position() + bullet.right() * rideOffset.x + bullet.up() * rideOffset.y +
                  bullet.forward() * rideOffset.z;
  // Example: with the bullet 0.5 m short of the target and the view 0.5 m behind it, `ahead` is
  // 1.0; a holdDistance of 1.6 then moves the view back another 0.6 m along the flight, leaving
  // its sideways and height offsets unchanged.
  const float ahead = glm::dot(to - point, bullet.forward());
  if (ahead < holdDistance) point -= bullet.forward() * (holdDistance - ahead);
  return point;
}

Vector3 FinalShot::WatchPoint() const {
  const engine::Transform& bullet = transform();
  return to + bullet.right() * watchOffset.x + bullet.up() * watchOffset.y + bullet.forward() * watchOffset.z;
}

void FinalShot::Update() {
  if (phase != Phase::Flight && phase != Phase::Watching) return;
  const bool paused = !(engine::Time::timeScale() > 0.0f);
  if (phase == Phase::Flight) {
    // Delta time is already slowed, so dividing by slowMotion cancels that and flightTime counts
    // real seconds: at 0.2, 0.7 real seconds bring 0.14 of game time, and 0.14 / (1.4 * 0.2) is
    // 0.5.
    progress = std::min(1.0f, progress + engine::Time::deltaTime() / (flightTime * slowMotion));
    transform().SetPosition(glm::mix(from, to, progress));
    if (view) {
      view->transform().SetPosition(RidePoint());
      view->transform().LookAt(to);
    }
    // A target that is gone or already dead also ends the flight, and no second kill is counted
    // for him.
    if (progress >= 1.0f || !target || target->isDead()) Impact();
  } else {
    // Real time while the game runs: the watch also brings the game back up to speed.
    if (!paused) progress = std::min(1.0f, progress + engine::Time::unscaledDeltaTime() / lingerTime);
    if (view) {
      view->transform().SetPosition(glm::mix(heldAt, WatchPoint(), Smooth(progress)));
      view->transform().LookAt(to);
    }
    if (progress >= 1.0f) {
      End();
      // Must not fall through: Pace gives slowMotion in every phase but Watching, so HoldPace
      // would undo the full speed that End has just set.
      return;
    }
  }
  HoldPace();
}

void FinalShot::Impact() {
  phase = Phase::Watching;
  progress = 0.0f;
  transform().SetPosition(to);
  // The draw-back blends from where the view stood at impact, so the change of phase shows no
  // jump.
  heldAt = view ? view->transform().position() : to;
  HideObject(bulletModel);
  // Out of the far side, away from the view.
  fps::Particles::Emit(fps::Particles::Kind::Blood, to, to - from, bloodPieces);
  if (EnemyAi* soldier = target.Get()) kill_rules::FinishSoldier(*soldier);
}

void FinalShot::End() {
  // Set first, so that OnDestroy does not restore the view and speed a second time.
  phase = Phase::Over;
  RestoreView();
  engine::Time::SetTimeScale(1.0f);
  engine::Destroy(&gameObject());
}

void FinalShot::RestoreView() {
  if (view) view->SetEnabled(false);
  if (engine::Camera* camera = playerView.Get()) camera->SetEnabled(true);
  playerView = nullptr;
}

void FinalShot::OnDestroy() {
  // A discarded second shot also comes through here and must not clear the handle of the running
  // one.
  if (runningShot == this) runningShot = nullptr;
  if (phase != Phase::Flight && phase != Phase::Watching) return;
  // Ended early (the scene goes): the player's view back, and full speed unless paused.
  RestoreView();
  if (engine::Time::timeScale() > 0.0f) engine::Time::SetTimeScale(1.0f);
}
