/*
 * Keeps the player's hit points and runs what follows from a change to them: hooks, displays,
 * sounds, camera jolt and death. Damage and healing both stop below 1 hit point, which is the line
 * between alive and dead throughout. Death is reached either straight from ApplyDamage or from
 * Update, which catches hit points lowered by other routes; isDead keeps Update from starting it
 * again. A hook runs before the text is refreshed, so a change it makes to the hit points is what
 * gets shown.
 */
#include "platform/fps/PlayerVitals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/DamageFlash.h"

namespace fps {
namespace {

const engine::Registration<PlayerVitals> registration("PlayerVitals", [](engine::TypeBuilder<PlayerVitals>& type) {
  type.Field("hitPoints", &PlayerVitals::hitPoints)
      .Field("maximumHitPoints", &PlayerVitals::maximumHitPoints)
      .Field("invulnerable", &PlayerVitals::invulnerable)
      .Field("crosshairTemplate", &PlayerVitals::crosshairTemplate)
      .Field("blockReduction", &PlayerVitals::blockReduction)
      .Field("blockAngle", &PlayerVitals::blockAngle)
      .Field("healthText", &PlayerVitals::healthText)
      .Field("damageFlash", &PlayerVitals::damageFlash)
      .Field("hurtSound", &PlayerVitals::hurtSound)
      .Field("deathSound", &PlayerVitals::deathSound)
      .Field("restartDelay", &PlayerVitals::restartDelay)
      .Check([](const PlayerVitals& vitals, engine::CheckReport& report) {
        // The range checks below are written as a negated "in range" test, so NaN, which fails
        // every comparison, is reported too.
        if (!std::isfinite(vitals.hitPoints)) report.Problem("hitPoints", "must be a number");
        if (!(vitals.maximumHitPoints >= 1.0f) || !std::isfinite(vitals.maximumHitPoints)) {
          report.Problem("maximumHitPoints", "must be 1 or more");
        }
        if (!(vitals.blockReduction >= 0.0f && vitals.blockReduction <= 1.0f)) {
          report.Problem("blockReduction", "must be a share from 0 to 1");
        }
        if (!(vitals.blockAngle >= 0.0f && vitals.blockAngle <= 180.0f)) {
          report.Problem("blockAngle", "must be from 0 to 180 degrees");
        }
        if (!(vitals.restartDelay >= 0.0f)) report.Problem("restartDelay", "must be 0 or more seconds");
        if (vitals.healthText && !vitals.healthText->GetComponent<engine::Text>()) {
          report.Problem("healthText", "\"" + vitals.healthText->name + "\" has no Text to show the hit points in");
        }
      });
});

// The view's jolt at a hit: degrees for any hit, more per hit point, the most, and how long.
constexpr float hitJolt = 0.4f;
// With these values a hit of 10 gives 0.4 + 0.06 * 10 = 1 degree, and from about 18.3 points on
// the jolt stays at 1.5.
constexpr float hitJoltPerPoint = 0.06f;
constexpr float hitJoltMost = 1.5f;
constexpr float hitJoltSeconds = 0.25f;

const engine::Camera* MainCamera() {
  return engine::World::exists() ? engine::Camera::Main(engine::World::current()) : nullptr;
}

}  // namespace

void PlayerVitals::Start() {
  // Every level begins with time running, also one left or restarted while paused.
  engine::Time::SetTimeScale(1.0f);
  if (crosshairTemplate) {
    // The template is inactive, so the copy has to be switched on to be seen.
    engine::GameObject* copy = engine::Instantiate(*crosshairTemplate, crosshairTemplate->parent());
    copy->SetActive(true);
    crosshairObject = copy;
  }
  if (hooks().started) hooks().started(*this);
  ShowHitPoints();
}

void PlayerVitals::Update() {
  if (!isDead && hitPoints < 1.0f) Die();
}

void PlayerVitals::ApplyDamage(float amount, engine::Transform* attacker, bool melee) {
  if (hitPoints < 1.0f) return;
  // The guard only matters for melee; other damage keeps its full amount whatever the player is
  // doing.
  const float damage = melee ? Blocked(amount, attacker) : amount;
  // Stamped before the invulnerable test, so a hit that costs no hit points still counts as the
  // last one.
  lastHitTime = engine::Time::time();
  if (invulnerable) return;
  hitPoints -= damage;
  if (hooks().damaged) hooks().damaged(*this);
  ShowHitPoints();
  if (damageFlash) {
    damageFlash->Flash(attacker ? std::optional<engine::Vector3>(attacker->position()) : std::nullopt);
  }
  // A hit jolts the view for a moment, harder the heavier it is; felt by this camera alone.
  if (const engine::Camera* camera = MainCamera(); camera && damage > 0.0f) {
    CameraShake::Add(camera->transform().position(), std::min(hitJoltMost, hitJolt + hitJoltPerPoint * damage), 0.5f,
                     hitJoltSeconds);
  }
  if (hitPoints < 1.0f) {
    Die();
  } else {
    Play(hurtSound);
  }
}

// Compares directions flattened to the ground plane, so looking up or down doesn't weaken the
// guard. With blockAngle 60 and blockReduction 0.5, a blow of 20 from 45 degrees off has cosine
// 0.71, at least cos 60 = 0.5, and becomes 10; from 90 degrees off it stays 20.
float PlayerVitals::Blocked(float amount, const engine::Transform* attacker) const {
  const engine::Camera* camera = MainCamera();
  if (!blocking || !attacker || !camera) return amount;
  const engine::Transform& view = camera->transform();
  engine::Vector3 towards = attacker->position() - view.position();
  towards.y = 0.0f;
  engine::Vector3 ahead = view.forward();
  ahead.y = 0.0f;
  // Without a horizontal direction there is no angle to measure and normalizing would divide by
  // almost zero, so the blow counts as blocked.
  if (glm::length(towards) < 1e-4f || glm::length(ahead) < 1e-4f) return amount * (1.0f - blockReduction);
  const float cosine = glm::dot(glm::normalize(towards), glm::normalize(ahead));
  return cosine >= std::cos(glm::radians(blockAngle)) ? amount * (1.0f - blockReduction) : amount;
}

void PlayerVitals::HealPlayer(float amount, bool hungerThirst) {
  if (hitPoints < 1.0f) return;
  if (hitPoints + amount > maximumHitPoints) {
    // Also for a player above the maximum (the start bonus): healing brings him down to it.
    hitPoints = maximumHitPoints;
  } else if (amount < 0.0f) {
    if (hungerThirst) {
      // This can take the hit points below 1 without calling Die; the next Update does that.
      hitPoints += amount;
      ShowHitPoints();
      return;
    }
    // A negative heal hurts: its size goes to the damage operation, which reports it.
    ApplyDamage(-amount);
    return;
  } else {
    hitPoints += amount;
  }
  if (hooks().healed) hooks().healed(*this);
  ShowHitPoints();
}

void PlayerVitals::Die() {
  // Set first, so that Update sees the player as dead whatever the steps below do.
  isDead = true;
  Play(deathSound);
  if (damageFlash) damageFlash->ShowDeath();
  if (hooks().died) hooks().died(*this);
  if (restartDelay > 0.0f) StartSequence(RestartLater());
}

engine::Sequence PlayerVitals::RestartLater() {
  co_await engine::Seconds{restartDelay};
  // Raised before the load is requested, so it is already set while the scene is being replaced.
  restarting = true;
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  scenes.LoadScene(scenes.activeSceneName());
}

void PlayerVitals::ShowHitPoints() const {
  if (!healthText) return;
  if (auto* text = healthText->GetComponent<engine::Text>()) {
    // The fraction is cut off, not rounded: 99.9 shows 99, and 0 appears exactly when the hit
    // points are below 1, the same limit as death.
    text->text = std::to_string(static_cast<int>(std::max(0.0f, hitPoints)));
  }
}

void PlayerVitals::Play(const std::shared_ptr<const engine::AudioClip>& clip) const {
  if (!clip) return;
  if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace fps
