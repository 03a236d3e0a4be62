#include "game/missions/FinalShot.h"

#include <algorithm>
#include <cmath>

#include "game/menus/ScreenObject.h"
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
        if (!(shot.lingerTime > 0.0f && std::isfinite(shot.lingerTime))) {
          report.Problem("lingerTime", "must be above 0 seconds, found " + std::to_string(shot.lingerTime));
        }
      });
});

engine::Handle<FinalShot> runningShot;

constexpr int bloodPieces = 16;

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
    phase = Phase::Over;
    engine::Destroy(&gameObject());
    return;
  }
  runningShot = this;
  from = transform().position();
  const Vector3 path = to - from;
  if (glm::length(path) > 1e-4f) transform().LookAt(to);
  for (engine::GameObject* object : engine::World::current().FindGameObjectsWithTag("MainCamera")) {
    engine::Camera* camera = object->GetComponent<engine::Camera>();
    if (camera && camera->enabled() && camera != view.Get()) {
      playerView = camera;
      camera->SetEnabled(false);
      break;
    }
  }
  if (view) view->SetEnabled(true);
  phase = Phase::Flight;
  HoldSlowMotion();
  PlaceView(rideOffset, to);
}

void FinalShot::HoldSlowMotion() const {
  // Paused (0): the pause keeps its meaning; anything else running is the slow motion.
  const float scale = engine::Time::timeScale();
  if (scale > 0.0f && scale != slowMotion) engine::Time::SetTimeScale(slowMotion);
}

void FinalShot::Update() {
  if (phase != Phase::Flight && phase != Phase::Watching) return;
  HoldSlowMotion();
  const float deltaTime = engine::Time::deltaTime();
  if (phase == Phase::Flight) {
    progress = std::min(1.0f, progress + deltaTime / (flightTime * slowMotion));
    transform().SetPosition(glm::mix(from, to, progress));
    PlaceView(rideOffset, to);
    if (progress >= 1.0f || !target || target->isDead()) Impact();
    return;
  }
  progress = std::min(1.0f, progress + deltaTime / (lingerTime * slowMotion));
  PlaceView(glm::mix(rideOffset, watchOffset, Smooth(progress)), to);
  if (progress >= 1.0f) End();
}

void FinalShot::PlaceView(const Vector3& offset, const Vector3& lookAt) {
  if (!view) return;
  engine::Transform& camera = view->transform();
  const engine::Transform& bullet = transform();
  camera.SetPosition(bullet.position() + bullet.right() * offset.x + bullet.up() * offset.y + bullet.forward() * offset.z);
  camera.LookAt(lookAt);
}

void FinalShot::Impact() {
  phase = Phase::Watching;
  progress = 0.0f;
  transform().SetPosition(to);
  HideObject(bulletModel);
  fps::Particles::Emit(fps::Particles::Kind::Blood, to, from - to, bloodPieces);
  if (EnemyAi* soldier = target.Get()) kill_rules::FinishSoldier(*soldier);
}

void FinalShot::End() {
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
  if (runningShot == this) runningShot = nullptr;
  if (phase != Phase::Flight && phase != Phase::Watching) return;
  // Ended early (the scene goes): the player's view back, and full speed unless paused.
  RestoreView();
  if (engine::Time::timeScale() == slowMotion) engine::Time::SetTimeScale(1.0f);
}
