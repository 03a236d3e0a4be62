/*
 * Checks rays and sphere overlaps against scenes small enough to work out by hand, and against one
 * random scene with its own double-precision reference. Tests build colliders with the PhysicsTest
 * helpers and often query without a simulation step in between, so what the helpers set has to
 * count by the first query. Names turns results into object names, which lets one comparison cover
 * both content and order. EnterBox and EnterSphere form the reference and use no physics code. The
 * last test covers later moves, which need Refresh or SyncTransforms before queries see them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using engine::Vector3;

// Limits the length of the whole difference vector, not each component on its own; a difference
// equal to the tolerance still matches.
MATCHER_P2(Near, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

const Vector3 origin(0.0f);
const Vector3 east(1.0f, 0.0f, 0.0f);
const Vector3 down(0.0f, -1.0f, 0.0f);

// Keeps the order of the hits, so comparing the names also checks that they are sorted.
std::vector<std::string> Names(const std::vector<physics::RaycastHit>& hits) {
  std::vector<std::string> names;
  for (const auto& hit : hits) names.push_back(hit.gameObject->name);
  return names;
}

std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> names;
  for (const auto* collider : colliders) names.push_back(collider->gameObject().name);
  return names;
}

// Unit boxes east of the origin at x = 5, 10 and 15, on layers 0, 1 and 2, created far to near.
class RowTest : public PhysicsTest {
 protected:
  RowTest() {
    for (int i = 2; i >= 0; --i) {
      // Creating the farthest box first means that results left in creation order would fail the
      // nearest-first checks.
      Box("Box" + std::to_string(i), Vector3(5.0f * (i + 1), 0.0f, 0.0f), Vector3(1.0f))->gameObject().layer = i;
    }
  }
};

TEST_F(RowTest, RaycastReportsTheNearestHitWithItsPointNormalAndDistance) {
  // The direction has length 3, yet the distance expected below is 4.5 and not 1.5: distances are
  // in world units, whatever the direction's length.
  const auto hit = physics::Physics::Raycast(origin, east * 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "Box0");
  EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<engine::Collider>());
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_THAT(hit->point, Near(Vector3(4.5f, 0.0f, 0.0f), 1e-4f));
  EXPECT_THAT(hit->normal, Near(-east, 1e-4f));
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(RowTest, LayerMasksAndLengthChooseWhatRaysHit) {
  struct Case {
    float maxDistance;
    std::uint32_t mask;
    std::vector<std::string> all;  // nearest first
  };
  const float unlimited = std::numeric_limits<float>::infinity();
  // The near faces are at 9.5 for Box1 and 4.5 for Box0. A length of 9.0 therefore reaches only
  // Box0, 9.6 also reaches Box1, and 4.0 reaches nothing. Mask 0b110 selects layers 1 and 2, and
  // no box is on layer 7.
  for (const Case& c :
       {Case{unlimited, physics::allLayers, {"Box0", "Box1", "Box2"}}, Case{unlimited, 0b110u, {"Box1", "Box2"}},
        Case{unlimited, 0b100u, {"Box2"}}, Case{unlimited, 1u << 7, {}}, Case{9.0f, physics::allLayers, {"Box0"}},
        Case{9.6f, physics::allLayers, {"Box0", "Box1"}}, Case{4.0f, physics::allLayers, {}}}) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", length " << c.maxDistance);
    const auto all = physics().RaycastAll(origin, east, c.maxDistance, c.mask);
    EXPECT_EQ(Names(all), c.all);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
    const auto nearest = physics().Raycast(origin, east, c.maxDistance, c.mask);
    ASSERT_EQ(nearest.has_value(), !c.all.empty());
    if (nearest) {
      EXPECT_EQ(nearest->gameObject->name, c.all.front());
    }
  }
}

TEST_F(RowTest, RaysSeeTriggersOnlyWhenAskedAndNothingBehindTheirStart) {
  Box("Zone", Vector3(2.0f, 0.0f, 0.0f), Vector3(1.0f), true);
  EXPECT_EQ(physics().Raycast(origin, east)->gameObject->name, "Box0");
  EXPECT_EQ(physics().Raycast(origin, east, 100.0f, physics::allLayers, true)->gameObject->name, "Zone");
  // From x = 12, Box2 lies ahead to the east. Turned around, the ray meets Box1 at 10.5 and then
  // Box0 at 5.5, so the order follows the ray and not the x axis.
  EXPECT_EQ(Names(physics().RaycastAll(Vector3(12.0f, 0.0f, 0.0f), east)), std::vector<std::string>{"Box2"});
  EXPECT_EQ(Names(physics().RaycastAll(Vector3(12.0f, 0.0f, 0.0f), -east)), (std::vector<std::string>{"Box1", "Box0"}));
  // A zero direction gives no hit instead of an error.
  EXPECT_FALSE(physics().Raycast(origin, Vector3(0.0f)));
}

TEST_F(RowTest, ARayStartingInsideAColliderDoesNotHitIt) {
  // The start is the centre of Box0. The ray leaves that box without reporting it and goes on to
  // Box1.
  EXPECT_EQ(physics().Raycast(Vector3(5.0f, 0.0f, 0.0f), east)->gameObject->name, "Box1");
}

// Where a ray (from + t × direction, t from 0 to 1) enters a turned box or a sphere, in double
// precision; `chord` is how long it stays inside. Nothing when it misses or starts inside.
struct Entry {
  double t;
  double chord;
};

// Turns the ray into the box's own frame, where the box is three pairs of parallel planes, and
// intersects the ranges of t between each pair. `half` must already include the object's scale, as
// only position and rotation are undone here.
std::optional<Entry> EnterBox(const glm::dvec3& from, const glm::dvec3& direction, const glm::dvec3& center,
                              const glm::dquat& rotation, const glm::dvec3& half) {
  const glm::dquat toLocal = glm::inverse(rotation);
  const glm::dvec3 start = toLocal * (from - center), heading = toLocal * direction;
  double enter = -1e30, leave = 1e30;
  for (int i = 0; i < 3; ++i) {
    // With half 0.5, start -3 and heading 10, the planes are crossed at t = 0.25 and 0.35. A
    // negative heading swaps the two, hence the min and max below.
    const double a = (-half[i] - start[i]) / heading[i], b = (half[i] - start[i]) / heading[i];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  // The ray misses when it enters one pair of planes after leaving another. A negative entry means
  // it starts inside or the box is behind it, and an entry above 1 is beyond its end.
  if (enter > leave || enter < 0.0 || enter > 1.0) return std::nullopt;
  return Entry{enter, (leave - enter) * glm::length(direction)};
}

// Solves a·t² + 2·b·t + c = 0 for the points at distance `radius` from the centre. Because b
// leaves out the usual factor 2, the roots are (-b ± √(b² - a·c)) / a.
std::optional<Entry> EnterSphere(const glm::dvec3& from, const glm::dvec3& direction, const glm::dvec3& center,
                                 double radius) {
  const glm::dvec3 offset = from - center;
  const double a = glm::dot(direction, direction), b = glm::dot(offset, direction);
  const double c = glm::dot(offset, offset) - radius * radius;
  const double discriminant = b * b - a * c;
  // c is the squared distance from the centre less the squared radius, so zero or less means the
  // start is on or in the sphere.
  if (c <= 0.0 || discriminant < 0.0) return std::nullopt;
  const double t = (-b - std::sqrt(discriminant)) / a;
  if (t < 0.0 || t > 1.0) return std::nullopt;
  // The roots are 2·√discriminant / a apart in t; times the ray's length √a, this gives the chord
  // in metres.
  return Entry{t, 2.0 * std::sqrt(discriminant) / std::sqrt(a)};
}

TEST_F(PhysicsTest, RaysFindTheNearestOfManyTurnedAndScaledShapes) {
  // Boxes and spheres in a 20 m cube, rays from outside it; the reference tries every shape.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(-10.0f, 10.0f), extent(0.2f, 3.0f), unit(-1.0f, 1.0f);
  struct Shape {
    engine::Collider* collider;
    glm::dvec3 center;
    glm::dquat rotation;
    glm::dvec3 half;  // a sphere's radius in x
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* object =
        Object("Shape" + std::to_string(i), Vector3(place(random), place(random), place(random)));
    // Adding 1.5 keeps one component at 0.5 or more, so the quaternion never has zero length and
    // can be normalized.
    object->transform.localRotation =
        glm::normalize(engine::Quaternion(unit(random) + 1.5f, unit(random), unit(random), unit(random)));
    object->transform.localScale = Vector3(extent(random), extent(random), extent(random));
    const Vector3 scale = object->transform.localScale;
    Shape shape{nullptr, {}, glm::dquat(object->transform.rotation()), {}};
    if (i % 2 == 0) {
      auto* box = object->AddComponent<physics::BoxCollider>();
      box->size = Vector3(extent(random), extent(random), extent(random));
      box->center = Vector3(unit(random), unit(random), unit(random));
      shape.collider = box;
      shape.half = glm::dvec3(box->size * scale) * 0.5;
    } else {
      auto* sphere = object->AddComponent<physics::SphereCollider>();
      sphere->radius = extent(random) * 0.5f;
      shape.collider = sphere;
      // A sphere stays round under uneven scale: the largest axis sets its radius. With radius 0.5
      // and scale (1, 3, 2) it becomes 1.5.
      shape.half.x = sphere->radius * std::max({scale.x, scale.y, scale.z});
    }
    // The collider's centre is in object space, so the object's scale, rotation and position all
    // apply to it.
    shape.center = glm::dvec3(object->transform.TransformPoint(shape.collider->center));
    shapes.push_back(shape);
  }
  FixedSteps(3);  // the broadphase moves colliders that stay put into a second tree
  int hits = 0;
  for (int ray = 0; ray < 500; ++ray) {
    // Starting 40 m out keeps every start outside every shape: a centre is at most 17.3 m from the
    // origin, a box's offset adds up to 5.2 m and its half diagonal up to 7.8 m. The ray aims at a
    // random point in the cube and is 80 m long, so t times 80 is a distance in metres.
    const Vector3 from = glm::normalize(Vector3(unit(random), unit(random), unit(random))) * 40.0f;
    const Vector3 direction = glm::normalize(Vector3(place(random), place(random), place(random)) - from) * 80.0f;
    std::optional<Entry> nearest;
    // 2.0 lies beyond the last valid t of 1, so a ray with a single hit is never taken for a near
    // tie.
    double second = 2.0;
    engine::Collider* expected = nullptr;
    bool grazing = false;
    for (const Shape& shape : shapes) {
      const std::optional<Entry> entry = dynamic_cast<physics::SphereCollider*>(shape.collider)
                                             ? EnterSphere(from, direction, shape.center, shape.half.x)
                                             : EnterBox(from, direction, shape.center, shape.rotation, shape.half);
      if (!entry) continue;
      // A chord under 1 mm at any shape, even one behind the nearest, drops the ray, since
      // rounding could decide whether it counts as a hit.
      grazing = grazing || entry->chord < 1e-3;
      if (!nearest || entry->t < nearest->t) {
        // The former nearest becomes the runner-up, which the near-tie check below needs.
        second = nearest ? nearest->t : 2.0;
        nearest = entry;
        expected = shape.collider;
      } else {
        second = std::min(second, entry->t);
      }
    }
    if (grazing || (nearest && (second - nearest->t) * 80.0 < 1e-3)) continue;  // too close to call
    const auto hit = physics().Raycast(from, direction, 80.0f);
    ASSERT_EQ(hit.has_value(), expected != nullptr) << "ray " << ray;
    if (!hit) continue;
    ++hits;
    EXPECT_EQ(hit->collider, expected) << "ray " << ray;
    EXPECT_NEAR(hit->distance, nearest->t * 80.0, 1e-3) << "ray " << ray;
  }
  // Keeps the test from passing when nearly all rays miss or are skipped.
  EXPECT_GT(hits, 200);
}

TEST_F(PhysicsTest, ACapsuleIsHitOnItsSidesAndItsRoundEnds) {
  auto* capsule = Object("Guard", Vector3(0.0f, 1.0f, 0.0f))->AddComponent<physics::CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2.0f;
  // The capsule spans y = 0 to 2 with round ends of radius 0.5, so y = 1.5 is where the straight
  // side meets the upper end. The surface there is at x = 0.5, 4.5 from the start.
  const auto side = physics().Raycast(Vector3(5.0f, 1.5f, 0.0f), -east);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 4.5f, 1e-2f);
  EXPECT_THAT(side->normal, Near(east, 1e-2f));
  const auto top = physics().Raycast(Vector3(0.0f, 5.0f, 0.0f), down);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->distance, 3.0f, 1e-2f);
  EXPECT_FALSE(physics().Raycast(Vector3(0.6f, 5.0f, 0.0f), down));
  EXPECT_FALSE(physics().Raycast(Vector3(0.0f, 1.0f, 0.0f), east)) << "from inside";
}

TEST_F(PhysicsTest, ARayHitsThePartOfABodyAndNamesTheBody) {
  engine::GameObject* car = Object("Car", Vector3(0.0f, 0.0f, 10.0f));
  physics::Rigidbody* body = Body(car, true);
  // The wheel's position is relative to the car, which puts it at (2, 0, 10) in the world. The ray
  // meets its surface at z = 9.5.
  auto* wheel = Object("Wheel", Vector3(2.0f, 0.0f, 0.0f), car)->AddComponent<physics::SphereCollider>();
  wheel->gameObject().layer = 4;
  Object("Cabin", Vector3(-2.0f, 0.0f, 0.0f), car)->AddComponent<physics::BoxCollider>();
  const auto hit = physics().Raycast(Vector3(2.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wheel);
  EXPECT_EQ(hit->gameObject, &wheel->gameObject());
  EXPECT_EQ(hit->rigidbody, body);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  // Leaving out the wheel's layer must not make the ray report the body through the cabin, which
  // is 4 m to the side.
  EXPECT_FALSE(physics().Raycast(Vector3(2.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 100.0f, ~(1u << 4)))
      << "the body's other part is elsewhere";
}

TEST_F(PhysicsTest, AScaledMeshColliderBlocksRaysWithTheFacesNormal) {
  engine::GameObject* ground = Object("Ground", Vector3(0.0f, 1.0f, 0.0f));
  ground->transform.localScale = Vector3(10.0f);
  auto* mesh = ground->AddComponent<physics::MeshCollider>();
  mesh->vertices = {Vector3(-1, 0, -1), Vector3(1, 0, -1), Vector3(1, 0, 1), Vector3(-1, 0, 1)};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  // The scale stretches the square to ±10 at y = 1. The first ray lands on the diagonal both
  // triangles share, the second inside the second triangle.
  for (const Vector3 from : {Vector3(9.0f, 5.0f, 9.0f), Vector3(-9.0f, 5.0f, 3.0f)}) {
    const auto hit = physics().Raycast(from, down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_THAT(hit->normal, Near(Vector3(0.0f, 1.0f, 0.0f), 1e-4f));
  }
  // From below the expected normal points down, and from above it points up, so the normal faces
  // the side the ray comes from and does not depend on the winding.
  EXPECT_THAT(physics().Raycast(Vector3(0.0f, -5.0f, 0.0f), -down)->normal, Near(down, 1e-4f));
  EXPECT_EQ(physics().RaycastAll(Vector3(0.0f, 5.0f, 0.0f), down).size(), 1u)
      << "once, though two triangles share the point";
  EXPECT_FALSE(physics().Raycast(Vector3(11.0f, 5.0f, 0.0f), down));
}

TEST_F(PhysicsTest, AMeshColliderStaysStaticUnderARigidbodyAndBadMeshesAreNamed) {
  engine::LogCapture log;
  engine::GameObject* crate = Object("Crate", Vector3(0.0f, 5.0f, 0.0f));
  Body(crate);
  auto* mesh = Object("Lid", Vector3(0.0f), crate)->AddComponent<physics::MeshCollider>();
  mesh->vertices = {Vector3(-1, 0, -1), Vector3(1, 0, -1), Vector3(1, 0, 1)};
  mesh->triangles = {0, 1, 2};
  auto* broken = Object("Broken", Vector3(0.0f))->AddComponent<physics::MeshCollider>();
  broken->vertices = mesh->vertices;
  broken->triangles = {0, 1, 3};
  auto* uneven = Object("Uneven", Vector3(0.0f))->AddComponent<physics::MeshCollider>();
  uneven->vertices = mesh->vertices;
  uneven->triangles = {0, 1};
  FixedSteps(10);
  EXPECT_EQ(mesh->attachedRigidbody(), nullptr);
  // The distance is still 5 after ten steps, so the lid's shape has stayed at y = 5 despite the
  // body on its parent.
  EXPECT_NEAR(physics().Raycast(Vector3(0.5f, 10.0f, -0.5f), down)->distance, 5.0f, 1e-4f);
  EXPECT_TRUE(log.Contains(
      "MeshCollider on \"Crate/Lid\": it cannot move with the Rigidbody on \"Crate\", so it stays static"));
  EXPECT_TRUE(
      log.Contains("MeshCollider on \"Broken\": triangles entry 2 is 3, but there are 3 vertices; it has no shape"));
  EXPECT_TRUE(log.Contains("MeshCollider on \"Uneven\": triangles has 2 entries, expected three per triangle"));
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesItByLayerAndTriggerChoice) {
  Box("Near", Vector3(1.4f, 0.0f, 0.0f), Vector3(1.0f));                      // face at 0.9
  Box("Far", Vector3(2.0f, 0.0f, 0.0f), Vector3(1.0f));                       // face at 1.5
  Sphere("Zone", Vector3(0.0f, 0.0f, -1.5f), 0.6f, true);                     // surface at -0.9
  Sphere("Hidden", Vector3(0.0f, 0.5f, 0.0f), 0.1f)->gameObject().layer = 9;  // inside
  Body(&Sphere("Ball", Vector3(0.0f, -0.5f, 0.0f), 0.2f)->gameObject());
  // The results are expected in creation order. Zone is left out because triggers are skipped
  // unless asked for; the next call asks for them but masks out Hidden's layer.
  EXPECT_EQ(Names(physics().OverlapSphere(origin, 1.0f)), (std::vector<std::string>{"Near", "Hidden", "Ball"}));
  EXPECT_EQ(Names(physics().OverlapSphere(origin, 1.0f, ~(1u << 9), true)),
            (std::vector<std::string>{"Near", "Zone", "Ball"}));
  // Hidden's surface is 0.4 from the origin and Ball's is 0.3, both out of reach of radius 0.1.
  EXPECT_EQ(Names(physics().OverlapSphere(origin, 0.1f)), std::vector<std::string>{});
  // The parts of a body count one by one.
  engine::GameObject* car = Object("Car", Vector3(0.0f, 0.0f, 10.0f));
  Body(car, true);
  Object("Front", Vector3(0.0f, 0.0f, 1.0f), car)->AddComponent<physics::BoxCollider>();
  Object("Back", Vector3(0.0f, 0.0f, -1.0f), car)->AddComponent<physics::BoxCollider>();
  // The sphere reaches down to z = 11.4 and Front ends at 11.5, while Back ends at 9.5. Only the
  // touching part is listed, not the whole body.
  EXPECT_EQ(Names(physics().OverlapSphere(Vector3(0.0f, 0.0f, 12.0f), 0.6f)), std::vector<std::string>{"Front"});
}

TEST_F(PhysicsTest, QueriesSeeMovedStaticCollidersAfterRefreshAndMovedBodiesAfterSync) {
  physics::BoxCollider* wall = Box("Wall", Vector3(5.0f, 0.0f, 0.0f), Vector3(1.0f));
  physics::BoxCollider* door = Box("Door", Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f));
  Body(&door->gameObject(), true);
  // Establishes the wall at its first place, so that the hit after the move shows the old place
  // still in use.
  EXPECT_TRUE(physics().Raycast(origin, east));
  wall->transform().localPosition = Vector3(0.0f, 0.0f, -5.0f);
  door->transform().localPosition = Vector3(-5.0f, 0.0f, 0.0f);
  EXPECT_TRUE(physics().Raycast(origin, east)) << "the wall was not refreshed";
  EXPECT_FALSE(physics().Raycast(origin, -east)) << "the door was not synced";
  // The wall has no body and is refreshed through its own collider; the door follows its body,
  // which the sync call brings up to date.
  wall->Refresh();
  physics::Physics::SyncTransforms();
  EXPECT_FALSE(physics().Raycast(origin, east));
  EXPECT_TRUE(physics().Raycast(origin, Vector3(0.0f, 0.0f, -1.0f)));
  EXPECT_TRUE(physics().Raycast(origin, -east));
}

}  // namespace
}  // namespace physics_testing
