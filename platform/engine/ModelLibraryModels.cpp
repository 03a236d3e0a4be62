// The composite models, each a list of primitives. Sizes are in metres; every model stands on
// the origin and faces +Z. Tinted parts follow the renderer's colour (a white renderer shows
// their own shade), so one model serves for every uniform, paint job and camouflage.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/ModelLibrary.h"

namespace engine {
namespace {

struct Shade {
  Color color;
  bool tinted;
};

constexpr Shade Tinted(float r, float g, float b) { return Shade{{r, g, b, 1.0f}, true}; }
constexpr Shade Fixed(float r, float g, float b) { return Shade{{r, g, b, 1.0f}, false}; }

// White, so these parts take the renderer's colour undarkened; tinted greys below 1 give darker
// tones of it.
constexpr Shade body = Tinted(1.0f, 1.0f, 1.0f);
constexpr Shade skin = Fixed(0.80f, 0.62f, 0.48f);
constexpr Shade black = Fixed(0.10f, 0.10f, 0.11f);
constexpr Shade metal = Fixed(0.24f, 0.25f, 0.27f);
constexpr Shade gunBody = Tinted(0.26f, 0.27f, 0.29f);
constexpr Shade gunDark = Tinted(0.15f, 0.15f, 0.16f);
constexpr Shade wood = Fixed(0.45f, 0.30f, 0.17f);
constexpr Shade glass = Fixed(0.35f, 0.55f, 0.70f);
constexpr Shade tyre = Fixed(0.07f, 0.07f, 0.07f);
constexpr Shade signalRed = Fixed(0.95f, 0.12f, 0.10f);

// A Y-up primitive turned to lie along Z (barrels, scopes, lenses).
constexpr Vector3 alongZ{90.0f, 0.0f, 0.0f};
// A Y-up primitive turned to lie along X (wheels).
constexpr Vector3 alongX{0.0f, 0.0f, 90.0f};

// The scale that gives a unit primitive these outer dimensions.
Vector3 ScaleFor(Primitive primitive, Vector3 size) {
  // Capsules and cylinders are 2 units tall and 1 across, so only y is halved: a wheel sized {1.0,
  // 0.35, 1.0} gets scale {1.0, 0.175, 1.0}. The plane is 10 by 10 and has no thickness to scale.
  switch (primitive) {
    case Primitive::Capsule:
    case Primitive::Cylinder:
      return {size.x, size.y * 0.5f, size.z};
    case Primitive::Plane:
      return {size.x * 0.1f, 1.0f, size.z * 0.1f};
    default:
      return size;
  }
}

// Collects parts in call order; the adding methods return the builder so that calls can be
// chained. Build comes last, since it moves the model out.
class ModelBuilder {
 public:
  explicit ModelBuilder(std::string name) { model.name = std::move(name); }

  // A primitive of outer dimensions `size` (before turning) centred at `center`.
  ModelBuilder& Add(Primitive primitive, Vector3 center, Vector3 size, Shade shade, Vector3 eulerDegrees = {}) {
    // Applied to a point, the matrix scales first, then turns, then moves, so `size` is measured
    // along the primitive's own axes and turning leaves the centre in place.
    Matrix4 local = glm::translate(Matrix4(1.0f), center) * glm::mat4_cast(EulerDegrees(eulerDegrees));
    local = glm::scale(local, ScaleFor(primitive, size));
    model.parts.push_back(ModelPart{primitive, local, shade.color, shade.tinted});
    return *this;
  }
  ModelBuilder& Box(Vector3 center, Vector3 size, Shade shade, Vector3 euler = {}) {
    return Add(Primitive::Box, center, size, shade, euler);
  }
  ModelBuilder& Ball(Vector3 center, Vector3 size, Shade shade, Vector3 euler = {}) {
    return Add(Primitive::Sphere, center, size, shade, euler);
  }
  ModelBuilder& Tube(Vector3 center, Vector3 size, Shade shade, Vector3 euler = {}) {
    return Add(Primitive::Cylinder, center, size, shade, euler);
  }
  // The same part and its mirror image across the model's middle (x → −x).
  ModelBuilder& Pair(Primitive primitive, Vector3 center, Vector3 size, Shade shade, Vector3 euler = {}) {
    Add(primitive, center, size, shade, euler);
    // Mirroring in x reverses turns about y and z but keeps those about x: {0, 0, 15} becomes {0,
    // 0, -15}. A part centred on x = 0 would be added twice in one place, so Pair is for parts off
    // the middle.
    return Add(primitive, {-center.x, center.y, center.z}, size, shade, {euler.x, -euler.y, -euler.z});
  }

  Model Build() { return std::move(model); }

 private:
  Model model;
};

// The grip every gun is held by; guns hang from it, barrel along +Z.
ModelBuilder Gun(std::string name) {
  // The builder is returned unfinished, so each gun adds its own parts after these two and calls
  // Build itself.
  ModelBuilder gun(std::move(name));
  // A positive turn about x carries +Y towards +Z, so the grip's top leans forward and its foot
  // back.
  gun.Box({0, -0.02f, -0.02f}, {0.034f, 0.11f, 0.045f}, gunDark, {15, 0, 0});
  gun.Box({0, 0.02f, 0.035f}, {0.01f, 0.025f, 0.045f}, gunDark);
  return gun;
}

Model Soldier() {
  ModelBuilder m("soldier");
  // Heights stack from the ground, touching or overlapping: boots 0 to 0.1, legs 0.1 to 0.9, hips
  // 0.85 to 1.05, torso 1.025 to 1.575. Resizing one part means adjusting its neighbours, or a gap
  // can open.
  m.Pair(Primitive::Box, {0.12f, 0.05f, 0.03f}, {0.2f, 0.1f, 0.3f}, black);
  m.Pair(Primitive::Box, {0.12f, 0.5f, 0.0f}, {0.18f, 0.8f, 0.2f}, Tinted(0.85f, 0.85f, 0.85f));
  m.Box({0, 0.95f, 0}, {0.42f, 0.2f, 0.24f}, Tinted(0.85f, 0.85f, 0.85f));
  m.Box({0, 1.3f, 0}, {0.46f, 0.55f, 0.26f}, body);
  m.Box({0, 1.32f, 0}, {0.48f, 0.35f, 0.3f}, Tinted(0.7f, 0.7f, 0.7f));
  m.Pair(Primitive::Box, {0.31f, 1.28f, 0.05f}, {0.13f, 0.6f, 0.13f}, body, {-20, 0, 0});
  m.Ball({0, 1.68f, 0}, {0.24f, 0.27f, 0.24f}, skin);
  m.Ball({0, 1.76f, -0.01f}, {0.27f, 0.18f, 0.29f}, Tinted(0.6f, 0.6f, 0.6f));
  m.Box({0.12f, 1.2f, 0.38f}, {0.06f, 0.09f, 0.75f}, metal);
  return m.Build();
}

Model Pistol() {
  ModelBuilder m = Gun("gun_0");
  m.Box({0, 0.075f, 0.04f}, {0.035f, 0.035f, 0.19f}, gunBody);
  m.Box({0, 0.045f, 0.03f}, {0.03f, 0.025f, 0.16f}, gunDark);
  m.Tube({0, 0.075f, 0.14f}, {0.014f, 0.02f, 0.014f}, metal, alongZ);
  return m.Build();
}

Model SubmachineGun() {
  ModelBuilder m = Gun("gun_1");
  m.Box({0, 0.06f, 0.08f}, {0.05f, 0.07f, 0.3f}, gunBody);
  m.Tube({0, 0.07f, 0.28f}, {0.02f, 0.1f, 0.02f}, metal, alongZ);
  m.Box({0, -0.06f, 0.12f}, {0.03f, 0.18f, 0.04f}, gunDark);
  m.Box({0, 0.06f, -0.16f}, {0.02f, 0.04f, 0.18f}, gunDark);
  return m.Build();
}

Model AssaultRifle() {
  ModelBuilder m = Gun("gun_2");
  m.Box({0, 0.06f, 0.1f}, {0.05f, 0.08f, 0.42f}, gunBody);
  // A tube's length is the y of `size`, because turning comes after scaling. The parts meet end to
  // end along z: the body stops at 0.31, this tube runs to 0.53 and the barrel to 0.73.
  m.Tube({0, 0.06f, 0.42f}, {0.05f, 0.22f, 0.05f}, gunDark, alongZ);
  m.Tube({0, 0.06f, 0.63f}, {0.018f, 0.2f, 0.018f}, metal, alongZ);
  m.Box({0, -0.05f, 0.16f}, {0.03f, 0.16f, 0.06f}, gunDark, {-20, 0, 0});
  m.Box({0, 0.04f, -0.22f}, {0.04f, 0.1f, 0.22f}, gunDark);
  m.Box({0, 0.115f, 0.08f}, {0.02f, 0.03f, 0.12f}, gunDark);
  return m.Build();
}

Model BattleRifle() {
  ModelBuilder m = Gun("gun_3");
  m.Box({0, 0.06f, 0.14f}, {0.055f, 0.085f, 0.5f}, gunBody);
  m.Tube({0, 0.07f, 0.56f}, {0.022f, 0.35f, 0.022f}, metal, alongZ);
  m.Box({0, -0.04f, 0.2f}, {0.035f, 0.14f, 0.07f}, gunDark);
  m.Box({0, 0.03f, -0.26f}, {0.045f, 0.12f, 0.28f}, wood);
  m.Box({0, 0.12f, 0.7f}, {0.01f, 0.04f, 0.01f}, metal);
  return m.Build();
}

Model Shotgun() {
  ModelBuilder m = Gun("gun_4");
  m.Box({0, 0.06f, 0.05f}, {0.05f, 0.07f, 0.24f}, gunBody);
  m.Tube({0, 0.08f, 0.45f}, {0.028f, 0.55f, 0.028f}, metal, alongZ);
  m.Tube({0, 0.045f, 0.38f}, {0.025f, 0.45f, 0.025f}, gunDark, alongZ);
  m.Tube({0, 0.045f, 0.34f}, {0.045f, 0.16f, 0.045f}, wood, alongZ);
  m.Box({0, 0.03f, -0.22f}, {0.045f, 0.11f, 0.32f}, wood, {-8, 0, 0});
  return m.Build();
}

Model SniperRifle() {
  ModelBuilder m = Gun("gun_5");
  m.Box({0, 0.06f, 0.08f}, {0.05f, 0.07f, 0.4f}, gunBody);
  m.Tube({0, 0.065f, 0.62f}, {0.024f, 0.7f, 0.024f}, metal, alongZ);
  m.Tube({0, 0.14f, 0.1f}, {0.045f, 0.32f, 0.045f}, gunDark, alongZ);
  m.Tube({0, 0.14f, 0.27f}, {0.056f, 0.05f, 0.056f}, gunDark, alongZ);
  m.Box({0, 0.0f, 0.12f}, {0.03f, 0.07f, 0.07f}, gunDark);
  m.Box({0, 0.03f, -0.28f}, {0.05f, 0.13f, 0.32f}, gunBody);
  // At x = 0.03 a turn of 15 about z moves the foot out to about 0.05 and the top in to about
  // 0.01; Pair mirrors this, so the legs spread downwards.
  m.Pair(Primitive::Box, {0.03f, -0.02f, 0.62f}, {0.01f, 0.16f, 0.01f}, metal, {0, 0, 15});
  return m.Build();
}

Model Truck() {
  ModelBuilder m("truck");
  m.Box({0, 0.75f, 0}, {2.3f, 0.3f, 6.8f}, black);
  m.Box({0, 1.7f, 2.4f}, {2.3f, 1.6f, 1.8f}, body);
  m.Box({0, 2.0f, 3.31f}, {2.0f, 0.7f, 0.05f}, glass);
  m.Box({0, 2.0f, -0.9f}, {2.4f, 2.2f, 4.4f}, Tinted(0.8f, 0.8f, 0.8f));
  m.Box({0, 0.75f, 3.4f}, {2.4f, 0.25f, 0.15f}, black);
  for (const float z : {2.3f, -1.2f, -2.4f}) {
    // A wheel 1.0 across centred at 0.5 just touches the ground, so diameter and height must
    // change together. Three axles with a Pair each make six wheels.
    m.Pair(Primitive::Cylinder, {1.1f, 0.5f, z}, {1.0f, 0.35f, 1.0f}, tyre, alongX);
  }
  return m.Build();
}

Model Computer() {
  ModelBuilder m("computer");
  // The desk's top at 0.75 carries the rest: stand, keyboard and case have their undersides there,
  // so a new desk height means moving them too.
  m.Box({0, 0.375f, 0}, {1.2f, 0.75f, 0.6f}, Tinted(0.55f, 0.55f, 0.55f));
  m.Box({0, 0.85f, 0.0f}, {0.06f, 0.2f, 0.06f}, black);
  m.Box({0, 1.0f, 0.0f}, {0.55f, 0.38f, 0.06f}, black);
  m.Box({0, 1.0f, 0.035f}, {0.5f, 0.32f, 0.01f}, Fixed(0.2f, 0.85f, 0.55f));
  m.Box({0, 0.765f, 0.18f}, {0.45f, 0.03f, 0.15f}, black);
  m.Box({0.42f, 0.975f, -0.05f}, {0.2f, 0.45f, 0.45f}, Tinted(0.35f, 0.35f, 0.35f));
  return m.Build();
}

// Mounted at the origin on a wall behind it (−Z), looking ahead and a little down.
Model SecurityCamera() {
  ModelBuilder m("security_camera");
  m.Box({0, 0, 0}, {0.16f, 0.22f, 0.03f}, Tinted(0.8f, 0.8f, 0.8f));
  m.Tube({0, 0, 0.1f}, {0.04f, 0.2f, 0.04f}, metal, alongZ);
  m.Box({0, -0.02f, 0.28f}, {0.14f, 0.12f, 0.3f}, body, {15, 0, 0});
  m.Box({0, 0.05f, 0.29f}, {0.16f, 0.02f, 0.34f}, Tinted(0.8f, 0.8f, 0.8f), {15, 0, 0});
  // The housing tilts 15 degrees and a tube needs 90 to lie along z, so 105 keeps the lens in line
  // with it. The lens centre sits at the tilted housing's front end and must follow if the tilt
  // changes.
  m.Tube({0, -0.06f, 0.44f}, {0.09f, 0.04f, 0.09f}, black, {105, 0, 0});
  m.Ball({0.05f, 0.04f, 0.36f}, {0.025f, 0.025f, 0.025f}, signalRed);
  return m.Build();
}

Model Crate() {
  ModelBuilder m("crate");
  m.Box({0, 0.5f, 0}, {1, 1, 1}, Tinted(0.62f, 0.45f, 0.26f));
  for (const float y : {0.15f, 0.85f}) m.Box({0, y, 0}, {1.02f, 0.12f, 1.02f}, Tinted(0.4f, 0.28f, 0.16f));
  return m.Build();
}

Model Building() {
  ModelBuilder m("building");
  m.Box({0, 3, 0}, {8, 6, 8}, Tinted(0.82f, 0.76f, 0.64f));
  m.Box({0, 6.15f, 0}, {8.4f, 0.3f, 8.4f}, Tinted(0.6f, 0.6f, 0.6f));
  m.Box({0, 1.1f, 4.01f}, {1.2f, 2.2f, 0.1f}, Fixed(0.3f, 0.22f, 0.15f));
  // The walls lie at ±4, so panes centred at ±4.01 and 0.1 thick show 6 cm outside. Pair doubles
  // each call: two panes in front, two behind, and from the next call one on each side.
  for (const float z : {4.01f, -4.01f}) m.Pair(Primitive::Box, {2.4f, 3.8f, z}, {1.4f, 1.1f, 0.1f}, glass);
  m.Pair(Primitive::Box, {4.01f, 3.8f, 0}, {0.1f, 1.1f, 1.4f}, glass);
  return m.Build();
}

Model Tree() {
  ModelBuilder m("tree");
  m.Tube({0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, wood);
  m.Ball({0, 3.2f, 0}, {2.6f, 2.4f, 2.6f}, Tinted(0.25f, 0.5f, 0.22f));
  m.Ball({0.3f, 4.1f, 0.2f}, {1.8f, 1.7f, 1.8f}, Tinted(0.3f, 0.56f, 0.25f));
  return m.Build();
}

Model Palm() {
  ModelBuilder m("palm");
  m.Tube({0, 0.9f, 0}, {0.3f, 1.8f, 0.3f}, wood);
  // A negative turn about z leans the top towards +X. The centres are shifted to keep the joints
  // closed: this segment starts near (0.03, 1.71), inside the first, and ends near (0.28, 3.49),
  // where the third has already begun.
  m.Tube({0.15f, 2.6f, 0}, {0.27f, 1.8f, 0.27f}, wood, {0, 0, -8});
  m.Tube({0.42f, 4.2f, 0}, {0.24f, 1.8f, 0.24f}, wood, {0, 0, -15});
  const Vector3 crown(0.6f, 5.1f, 0.0f);
  for (int frond = 0; frond < 6; ++frond) {
    const float yaw = 60.0f * static_cast<float>(frond);
    // Where +Z points after a turn by yaw, so each frond's centre moves out along its own length.
    const Vector3 outward(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
    // The centre is 1.1 m out and half the length is 1.2, so the inner ends meet at the crown,
    // while 20 degrees about x drops the tip. Frond 0 reaches about 2.2 m along +Z.
    m.Box(crown + outward * 1.1f - Vector3(0, 0.25f, 0), {0.5f, 0.05f, 2.4f}, Tinted(0.3f, 0.55f, 0.2f), {20, yaw, 0});
  }
  return m.Build();
}

Model Rock() {
  ModelBuilder m("rock");
  m.Ball({0, 0.42f, 0}, {1.6f, 0.9f, 1.3f}, Tinted(0.55f, 0.53f, 0.5f));
  m.Ball({0.5f, 0.55f, 0.2f}, {0.9f, 0.7f, 0.8f}, Tinted(0.5f, 0.48f, 0.46f), {0, 30, 10});
  m.Ball({-0.55f, 0.25f, -0.3f}, {0.7f, 0.5f, 0.6f}, Tinted(0.6f, 0.58f, 0.55f));
  return m.Build();
}

Model Barrel() {
  ModelBuilder m("barrel");
  m.Tube({0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}, Tinted(0.75f, 0.15f, 0.1f));
  for (const float y : {0.2f, 0.7f}) m.Tube({0, y, 0}, {0.62f, 0.04f, 0.62f}, black);
  return m.Build();
}

Model Mine() {
  ModelBuilder m("mine");
  m.Tube({0, 0.03f, 0}, {0.3f, 0.06f, 0.3f}, Tinted(0.3f, 0.33f, 0.25f));
  m.Tube({0, 0.075f, 0}, {0.08f, 0.03f, 0.08f}, signalRed);
  return m.Build();
}

Model Grenade() {
  ModelBuilder m("grenade");
  m.Ball({0, 0.045f, 0}, {0.07f, 0.09f, 0.07f}, Tinted(0.3f, 0.36f, 0.22f));
  // Starts at 0.085, inside the ball, which ends at 0.09; on the curved top the tube's rim would
  // otherwise hang clear.
  m.Tube({0, 0.1f, 0}, {0.025f, 0.03f, 0.025f}, metal);
  m.Box({0.025f, 0.07f, 0}, {0.01f, 0.06f, 0.015f}, metal);
  return m.Build();
}

Model Medkit() {
  ModelBuilder m("medkit");
  m.Box({0, 0.125f, 0}, {0.4f, 0.25f, 0.3f}, Tinted(0.95f, 0.95f, 0.95f));
  // Both strips share height and colour, so where they cross they read as one.
  m.Box({0, 0.255f, 0}, {0.2f, 0.02f, 0.06f}, signalRed);
  m.Box({0, 0.255f, 0}, {0.06f, 0.02f, 0.2f}, signalRed);
  return m.Build();
}

Model AmmoBox() {
  ModelBuilder m("ammo_box");
  m.Box({0, 0.11f, 0}, {0.45f, 0.22f, 0.22f}, Tinted(0.3f, 0.36f, 0.2f));
  m.Box({0, 0.235f, 0}, {0.12f, 0.03f, 0.03f}, black);
  return m.Build();
}

}  // namespace

std::vector<Model> ModelLibrary::BuildComposites() {
  std::vector<Model> models;
  // The result keeps this order. A new model needs a function with no parameters that returns a
  // Model, and an entry here; without the entry it is not built.
  for (Model (*make)() : {Soldier, Pistol,   SubmachineGun,  AssaultRifle, BattleRifle, Shotgun, SniperRifle,
                          Truck,   Computer, SecurityCamera, Crate,        Building,    Tree,    Palm,
                          Rock,    Barrel,   Mine,           Grenade,      Medkit,      AmmoBox}) {
    models.push_back(make());
  }
  return models;
}

}  // namespace engine
