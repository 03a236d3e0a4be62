/*
 * Classifies what a shot struck and plays the matching particles, sound and bullet hole. SurfaceOf
 * decides from tags, components and layer; ShowImpact takes that answer with the hit and, for
 * surfaces other than flesh, passes it on to the shared ring of holes. The ring outlives a single
 * scene, so it tests its handles before reusing what they name.
 */
#include "platform/fps/ImpactEffects.h"

#include <array>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/AudioClipLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/World.h"
#include "platform/fps/AudioPool.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/Layers.h"
#include "platform/fps/Particles.h"
#include "platform/fps/ShotTrace.h"
#include "platform/physics/Collider.h"

namespace fps {
namespace {

using engine::Vector3;

// Bullet holes: a ring of objects reused oldest first, made when first needed in a scene.
class BulletHoles {
 public:
  static constexpr int capacity = 64;

  // Expects a hit with a usable normal. The hole is a cylinder squashed to 2 mm along its own Y
  // axis, and the rotation carries that axis onto the normal, so the disc lies flat on walls and
  // slopes alike.
  void Place(const physics::RaycastHit& hit, Surface surface) {
    engine::GameObject* hole = Next();
    const Vector3 normal = glm::normalize(hit.normal);
    // Just off the surface so it is not lost in it; a little apart in size so holes differ.
    hole->transform.SetPosition(hit.point + normal * 0.004f);
    hole->transform.SetRotation(glm::rotation(Vector3(0.0f, 1.0f, 0.0f), normal));
    const float size = surface == Surface::Metal ? 0.035f : 0.05f;
    hole->transform.localScale = Vector3(size, 0.002f, size);
    auto* renderer = hole->GetComponent<engine::MeshRenderer>();
    renderer->color = surface == Surface::Metal ? engine::Color{0.12f, 0.12f, 0.13f, 1.0f}
                                                : engine::Color{0.07f, 0.06f, 0.05f, 1.0f};
    hole->SetActive(true);
  }

 private:
  // Moves the ring on before anything else, so slot 63 is followed by slot 0 and the 65th hole
  // takes over the first one's object. A slot whose handle is empty gets a new object with its
  // renderer, which Place relies on finding.
  engine::GameObject* Next() {
    engine::Handle<engine::GameObject>& slot = holes[static_cast<size_t>(next)];
    next = (next + 1) % capacity;
    if (slot) return slot.Get();
    engine::World& world = engine::World::current();
    if (!root) root = world.CreateObject("Bullet Holes");
    engine::GameObject* hole = world.CreateObject("Bullet Hole", root.Get());
    auto* renderer = hole->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::ModelLibrary::current().Find("cylinder");
    slot = hole;
    return hole;
  }

  engine::Handle<engine::GameObject> root;
  std::array<engine::Handle<engine::GameObject>, capacity> holes;
  int next = 0;
};

BulletHoles& Holes() {
  static BulletHoles holes;
  return holes;
}

// A hole is placed at a fixed spot in the world and would be left hanging in the air if the thing
// it marks moved away.
bool Moves(const physics::RaycastHit& hit) { return hit.rigidbody != nullptr; }

}  // namespace

// Flesh is tested first, so an object that also meets a metal test still bleeds. The prop is
// looked for among the parents too, which makes a collider on a child of a barrel or vehicle count
// as metal.
Surface SurfaceOf(const engine::GameObject& object) {
  // A ragdoll is a body too: a shot into the fallen bleeds, it does not strike sparks.
  if (object.CompareTag("Flesh") || object.CompareTag("Head") || object.GetComponent<BodyPart>() ||
      CharacterOf(object) || object.layer == ragdollLayer) {
    return Surface::Flesh;
  }
  if (object.CompareTag("Metal") || object.GetComponentInParent<ExplosiveProp>()) return Surface::Metal;
  return Surface::Ground;
}

void ShowImpact(const physics::RaycastHit& hit, const Vector3& direction, Surface surface) {
  const Vector3 normal = glm::dot(hit.normal, hit.normal) > 0.0f ? glm::normalize(hit.normal) : -direction;
  engine::AudioClipLibrary& clips = engine::AudioClipLibrary::current();
  switch (surface) {
    case Surface::Flesh:
      // The spray follows the shot out of the wound as much as it comes back.
      Particles::Emit(Particles::Kind::Blood, hit.point, normal + direction, 6);
      AudioPool::PlayClipAt(clips.Find("impact_flesh"), hit.point, 0.8f);
      // Leaves the function instead of the switch, so flesh gets no hole even when the hit has no
      // rigidbody.
      return;
    case Surface::Metal:
      // Sparks fly off as a ricochet: a shot along (0.6, -0.8, 0) onto a level plate leaves along
      // (0.6, 0.8, 0).
      Particles::Emit(Particles::Kind::Spark, hit.point, glm::reflect(direction, normal), 7);
      AudioPool::PlayClipAt(clips.Find("impact_metal"), hit.point, 0.7f);
      break;
    case Surface::Ground:
      Particles::Emit(Particles::Kind::Dust, hit.point, normal, 3, 0.6f);
      Particles::Emit(Particles::Kind::Spark, hit.point, normal, 2, 0.7f);
      AudioPool::PlayClipAt(clips.Find("impact_hard"), hit.point, 0.7f);
      break;
  }
  if (!Moves(hit)) Holes().Place(hit, surface);
}

}  // namespace fps
