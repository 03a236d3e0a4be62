// The models that do not move, each a list of named primitives. Sizes are in metres; every
// model stands on the origin and faces +Z. Tinted parts follow the renderer's colour (a white
// renderer shows their own shade), so one model serves for every paint job and camouflage.
#include "tools/model_generator/Props.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace models {
namespace shade {

// White and tinted, so the renderer's colour shows undimmed. Material names here are keys for
// GltfWriter: two materials sharing a name within one model would collapse into the first.
const Material body{"paint", {1.0f, 1.0f, 1.0f, 1.0f}, true};
const Material skin{"skin", {0.80f, 0.62f, 0.48f, 1.0f}, false};
const Material black{"black", {0.10f, 0.10f, 0.11f, 1.0f}, false};
const Material metal{"metal", {0.24f, 0.25f, 0.27f, 1.0f}, false};
// Tinted but dark in itself, so a coloured renderer shades a gun without making it bright.
const Material gunBody{"gun_body", {0.26f, 0.27f, 0.29f, 1.0f}, true};
const Material gunDark{"gun_dark", {0.15f, 0.15f, 0.16f, 1.0f}, true};
const Material wood{"wood", {0.45f, 0.30f, 0.17f, 1.0f}, false};
const Material glass{"glass", {0.35f, 0.55f, 0.70f, 1.0f}, false};
const Material tyre{"rubber", {0.07f, 0.07f, 0.07f, 1.0f}, false};
const Material signalRed{"signal_red", {0.95f, 0.12f, 0.10f, 1.0f}, false};

}  // namespace shade
namespace {

using namespace shade;

// Both helpers make opaque materials; they differ only in whether the renderer's colour applies.
Material Tinted(std::string name, float r, float g, float b) { return Material{std::move(name), {r, g, b, 1.0f}, true}; }
Material Fixed(std::string name, float r, float g, float b) { return Material{std::move(name), {r, g, b, 1.0f}, false}; }

// A Y-up primitive turned to lie along Z (barrels, scopes, lenses).
constexpr Vector3 alongZ{90.0f, 0.0f, 0.0f};
// A Y-up primitive turned to lie along X (wheels).
constexpr Vector3 alongX{0.0f, 0.0f, 90.0f};

// Collects parts in the order they are added. The adding calls return the builder, so they can be
// chained.
class PropBuilder {
 public:
  explicit PropBuilder(std::string name) { prop.name = std::move(name); }

  // `size` is the full extent along the primitive's own axes, before `euler` (degrees) turns it. A
  // tube's length is therefore always size.y, even for a barrel that ends up lying along Z.
  PropBuilder& Add(std::string name, Primitive primitive, Vector3 center, Vector3 size, const Material& material,
                   Vector3 euler = {}) {
    prop.parts.push_back(MakePart(std::move(name), primitive, center, size, material, euler));
    return *this;
  }
  PropBuilder& Box(std::string name, Vector3 center, Vector3 size, const Material& material, Vector3 euler = {}) {
    return Add(std::move(name), Primitive::Box, center, size, material, euler);
  }
  PropBuilder& Ball(std::string name, Vector3 center, Vector3 size, const Material& material, Vector3 euler = {}) {
    return Add(std::move(name), Primitive::Sphere, center, size, material, euler);
  }
  PropBuilder& Tube(std::string name, Vector3 center, Vector3 size, const Material& material, Vector3 euler = {}) {
    return Add(std::move(name), Primitive::Cylinder, center, size, material, euler);
  }
  // The same part on the right (+X) and its mirror image on the left.
  PropBuilder& Pair(const std::string& name, Primitive primitive, Vector3 center, Vector3 size,
                    const Material& material, Vector3 euler = {}) {
    Add(name + "_r", primitive, center, size, material, euler);
    // Mirroring across the plane x = 0 keeps pitch but reverses yaw and roll. A bipod leg at x =
    // 0.03 rolled by 15 gets its twin at -0.03 rolled by -15. This relies on the primitives being
    // symmetric from left to right.
    return Add(name + "_l", primitive, {-center.x, center.y, center.z}, size, material, {euler.x, -euler.y, -euler.z});
  }

  // Moves the parts out, so it must be the last call on a builder.
  PropSpec Build() { return std::move(prop); }

 private:
  PropSpec prop;
};

// The grip every gun is held by; guns hang from it, barrel along +Z.
PropBuilder Gun(std::string name) {
  // The origin sits at the top of the grip, so every gun lines up in the hand whatever its length.
  // The 15 degree pitch sweeps the bottom of the grip backwards.
  PropBuilder gun(std::move(name));
  gun.Box("grip", {0, -0.02f, -0.02f}, {0.034f, 0.11f, 0.045f}, gunDark, {15, 0, 0});
  gun.Box("trigger_guard", {0, 0.02f, 0.035f}, {0.01f, 0.025f, 0.045f}, gunDark);
  return gun;
}

PropSpec Pistol() {
  PropBuilder m = Gun("gun_0");
  // The slide's underside and the frame's top meet at y = 0.0575, so moving one means moving the
  // other.
  m.Box("slide", {0, 0.075f, 0.04f}, {0.035f, 0.035f, 0.19f}, gunBody);
  m.Box("frame", {0, 0.045f, 0.03f}, {0.03f, 0.025f, 0.16f}, gunDark);
  m.Tube("muzzle", {0, 0.075f, 0.14f}, {0.014f, 0.02f, 0.014f}, metal, alongZ);
  return m.Build();
}

PropSpec SubmachineGun() {
  PropBuilder m = Gun("gun_1");
  m.Box("receiver", {0, 0.06f, 0.08f}, {0.05f, 0.07f, 0.3f}, gunBody);
  // Centred at 0.28 and 0.1 long, it starts at z = 0.23, just where the receiver ends. The stock
  // meets the receiver's back at -0.07 in the same way.
  m.Tube("barrel", {0, 0.07f, 0.28f}, {0.02f, 0.1f, 0.02f}, metal, alongZ);
  m.Box("magazine", {0, -0.06f, 0.12f}, {0.03f, 0.18f, 0.04f}, gunDark);
  m.Box("stock", {0, 0.06f, -0.16f}, {0.02f, 0.04f, 0.18f}, gunDark);
  return m.Build();
}

PropSpec BattleRifle() {
  PropBuilder m = Gun("gun_3");
  m.Box("receiver", {0, 0.06f, 0.14f}, {0.055f, 0.085f, 0.5f}, gunBody);
  // Runs from z = 0.385 to 0.735, and so begins 5 mm inside the receiver, which ends at 0.39.
  m.Tube("barrel", {0, 0.07f, 0.56f}, {0.022f, 0.35f, 0.022f}, metal, alongZ);
  m.Box("magazine", {0, -0.04f, 0.2f}, {0.035f, 0.14f, 0.07f}, gunDark);
  m.Box("stock", {0, 0.03f, -0.26f}, {0.045f, 0.12f, 0.28f}, wood);
  m.Box("front_sight", {0, 0.12f, 0.7f}, {0.01f, 0.04f, 0.01f}, metal);
  return m.Build();
}

PropSpec Shotgun() {
  PropBuilder m = Gun("gun_4");
  m.Box("receiver", {0, 0.06f, 0.05f}, {0.05f, 0.07f, 0.24f}, gunBody);
  m.Tube("barrel", {0, 0.08f, 0.45f}, {0.028f, 0.55f, 0.028f}, metal, alongZ);
  m.Tube("magazine_tube", {0, 0.045f, 0.38f}, {0.025f, 0.45f, 0.025f}, gunDark, alongZ);
  // Shares the axis of the magazine tube and is thicker, 0.045 against 0.025, so it wraps around
  // it.
  m.Tube("pump", {0, 0.045f, 0.34f}, {0.045f, 0.16f, 0.045f}, wood, alongZ);
  m.Box("stock", {0, 0.03f, -0.22f}, {0.045f, 0.11f, 0.32f}, wood, {-8, 0, 0});
  return m.Build();
}

PropSpec SniperRifle() {
  PropBuilder m = Gun("gun_5");
  m.Box("receiver", {0, 0.06f, 0.08f}, {0.05f, 0.07f, 0.4f}, gunBody);
  m.Tube("barrel", {0, 0.065f, 0.62f}, {0.024f, 0.7f, 0.024f}, metal, alongZ);
  m.Tube("scope", {0, 0.14f, 0.1f}, {0.045f, 0.32f, 0.045f}, gunDark, alongZ);
  // Wider than the scope and sunk 15 mm into its front end, it makes a flared rim from z = 0.245
  // to 0.295.
  m.Tube("scope_lens", {0, 0.14f, 0.27f}, {0.056f, 0.05f, 0.056f}, gunDark, alongZ);
  m.Box("magazine", {0, 0.0f, 0.12f}, {0.03f, 0.07f, 0.07f}, gunDark);
  m.Box("stock", {0, 0.03f, -0.28f}, {0.05f, 0.13f, 0.32f}, gunBody);
  // The roll spreads the feet outwards, with the mirrored leg leaning the other way.
  m.Pair("bipod_leg", Primitive::Box, {0.03f, -0.02f, 0.62f}, {0.01f, 0.16f, 0.01f}, metal, {0, 0, 15});
  return m.Build();
}

// The chassis top is at y = 0.9, and both the cab (1.7 - 0.8) and the cargo box (2.0 - 1.1) stand
// on it.
PropSpec Truck() {
  PropBuilder m("truck");
  m.Box("chassis", {0, 0.75f, 0}, {2.3f, 0.3f, 6.8f}, black);
  m.Box("cab", {0, 1.7f, 2.4f}, {2.3f, 1.6f, 1.8f}, body);
  // The cab's front is at z = 3.3; the glass reaches from 3.285 to 3.335, so it stands proud of
  // the face and does not flicker against it.
  m.Box("windscreen", {0, 2.0f, 3.31f}, {2.0f, 0.7f, 0.05f}, glass);
  m.Box("cargo_box", {0, 2.0f, -0.9f}, {2.4f, 2.2f, 4.4f}, Tinted("canvas", 0.8f, 0.8f, 0.8f));
  m.Box("bumper", {0, 0.75f, 3.4f}, {2.4f, 0.25f, 0.15f}, black);
  const char* axles[] = {"front", "middle", "rear"};
  const float zs[] = {2.3f, -1.2f, -2.4f};
  for (int i = 0; i < 3; ++i) {
    // A wheel's diameter is 1.0 and its centre is at 0.5, so it touches the ground. The pair adds
    // _r and _l to the name, as in wheel_front_r.
    m.Pair(std::string("wheel_") + axles[i], Primitive::Cylinder, {1.1f, 0.5f, zs[i]}, {1.0f, 0.35f, 1.0f}, tyre,
           alongX);
  }
  return m.Build();
}

// The desk top is at y = 0.75, and the stand, keyboard and tower all have their undersides there.
PropSpec Computer() {
  PropBuilder m("computer");
  m.Box("desk", {0, 0.375f, 0}, {1.2f, 0.75f, 0.6f}, Tinted("desk", 0.55f, 0.55f, 0.55f));
  m.Box("stand", {0, 0.85f, 0.0f}, {0.06f, 0.2f, 0.06f}, black);
  m.Box("monitor", {0, 1.0f, 0.0f}, {0.55f, 0.38f, 0.06f}, black);
  m.Box("screen", {0, 1.0f, 0.035f}, {0.5f, 0.32f, 0.01f}, Fixed("screen_glow", 0.2f, 0.85f, 0.55f));
  m.Box("keyboard", {0, 0.765f, 0.18f}, {0.45f, 0.03f, 0.15f}, black);
  m.Box("tower", {0.42f, 0.975f, -0.05f}, {0.2f, 0.45f, 0.45f}, Tinted("case", 0.35f, 0.35f, 0.35f));
  return m.Build();
}

// Mounted at the origin on a wall behind it (−Z), looking ahead and a little down.
PropSpec SecurityCamera() {
  PropBuilder m("security_camera");
  const Material housing = Tinted("housing", 0.8f, 0.8f, 0.8f);
  m.Box("wall_plate", {0, 0, 0}, {0.16f, 0.22f, 0.03f}, housing);
  m.Tube("arm", {0, 0, 0.1f}, {0.04f, 0.2f, 0.04f}, metal, alongZ);
  m.Box("body", {0, -0.02f, 0.28f}, {0.14f, 0.12f, 0.3f}, body, {15, 0, 0});
  m.Box("hood", {0, 0.05f, 0.29f}, {0.16f, 0.02f, 0.34f}, housing, {15, 0, 0});
  // The lens takes 90 degrees to lie along Z plus the body's 15 of downward tilt. Its centre
  // follows the tilted front face, which lies near y = -0.059, z = 0.425; changing the tilt means
  // moving the lens as well.
  m.Tube("lens", {0, -0.06f, 0.44f}, {0.09f, 0.04f, 0.09f}, black, {105, 0, 0});
  m.Ball("light", {0.05f, 0.04f, 0.36f}, {0.025f, 0.025f, 0.025f}, signalRed);
  return m.Build();
}

PropSpec Crate() {
  PropBuilder m("crate");
  m.Box("planks", {0, 0.5f, 0}, {1, 1, 1}, Tinted("planks", 0.62f, 0.45f, 0.26f));
  const Material band = Tinted("bands", 0.4f, 0.28f, 0.16f);
  // At 1.02 wide, the bands stand 1 cm out from the planks on each side, so their faces never
  // coincide.
  m.Box("band_low", {0, 0.15f, 0}, {1.02f, 0.12f, 1.02f}, band);
  m.Box("band_high", {0, 0.85f, 0}, {1.02f, 0.12f, 1.02f}, band);
  return m.Build();
}

PropSpec Building() {
  PropBuilder m("building");
  m.Box("walls", {0, 3, 0}, {8, 6, 8}, Tinted("plaster", 0.82f, 0.76f, 0.64f));
  m.Box("roof", {0, 6.15f, 0}, {8.4f, 0.3f, 8.4f}, Tinted("roof", 0.6f, 0.6f, 0.6f));
  // Straddles the wall face at z = 4, showing 6 cm of its depth, and its bottom edge rests on the
  // ground. The windows use the same offset.
  m.Box("door", {0, 1.1f, 4.01f}, {1.2f, 2.2f, 0.1f}, Fixed("door", 0.3f, 0.22f, 0.15f));
  m.Pair("window_front", Primitive::Box, {2.4f, 3.8f, 4.01f}, {1.4f, 1.1f, 0.1f}, glass);
  m.Pair("window_back", Primitive::Box, {2.4f, 3.8f, -4.01f}, {1.4f, 1.1f, 0.1f}, glass);
  // Here the mirroring puts the two windows on opposite walls, while the front and back pairs each
  // share a wall.
  m.Pair("window_side", Primitive::Box, {4.01f, 3.8f, 0}, {0.1f, 1.1f, 1.4f}, glass);
  return m.Build();
}

PropSpec Tree() {
  PropBuilder m("tree");
  m.Tube("trunk", {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, wood);
  // Reaches down to y = 2.0, hiding the trunk's top at 2.4.
  m.Ball("crown", {0, 3.2f, 0}, {2.6f, 2.4f, 2.6f}, Tinted("leaves", 0.25f, 0.5f, 0.22f));
  m.Ball("crown_top", {0.3f, 4.1f, 0.2f}, {1.8f, 1.7f, 1.8f}, Tinted("leaves_light", 0.3f, 0.56f, 0.25f));
  return m.Build();
}

PropSpec Palm() {
  PropBuilder m("palm");
  m.Tube("trunk_low", {0, 0.9f, 0}, {0.3f, 1.8f, 0.3f}, wood);
  m.Tube("trunk_middle", {0.15f, 2.6f, 0}, {0.27f, 1.8f, 0.27f}, wood, {0, 0, -8});
  // Negative roll leans the top towards +X. Each piece leans more than the one below, which bends
  // the trunk; this one ends near (0.65, 5.07), close to where the fronds gather.
  m.Tube("trunk_high", {0.42f, 4.2f, 0}, {0.24f, 1.8f, 0.24f}, wood, {0, 0, -15});
  const Vector3 crown(0.6f, 5.1f, 0.0f);
  const Material frond = Tinted("fronds", 0.3f, 0.55f, 0.2f);
  for (int i = 0; i < 6; ++i) {
    const float yaw = 60.0f * static_cast<float>(i);
    const Vector3 outward(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
    // Six fronds, 60 degrees apart. `outward` matches the yaw, so each points away from the trunk:
    // for i = 1 it is (0.87, 0, 0.5). The centre lies 1.1 out because half the tilted length is
    // about 1.13, which leaves the inner end at the crown. The pitch droops the tip.
    m.Box("frond_" + std::to_string(i), crown + outward * 1.1f - Vector3(0, 0.25f, 0), {0.5f, 0.05f, 2.4f}, frond,
          {20, yaw, 0});
  }
  return m.Build();
}

PropSpec Rock() {
  PropBuilder m("rock");
  // The lowest point is at 0.42 - 0.45 = -0.03, so the boulder sits slightly in the ground.
  m.Ball("boulder", {0, 0.42f, 0}, {1.6f, 0.9f, 1.3f}, Tinted("stone", 0.55f, 0.53f, 0.5f));
  m.Ball("lump", {0.5f, 0.55f, 0.2f}, {0.9f, 0.7f, 0.8f}, Tinted("stone_dark", 0.5f, 0.48f, 0.46f), {0, 30, 10});
  m.Ball("pebble", {-0.55f, 0.25f, -0.3f}, {0.7f, 0.5f, 0.6f}, Tinted("stone_light", 0.6f, 0.58f, 0.55f));
  return m.Build();
}

PropSpec Barrel() {
  PropBuilder m("barrel");
  m.Tube("drum", {0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}, Tinted("drum_paint", 0.75f, 0.15f, 0.1f));
  m.Tube("hoop_low", {0, 0.2f, 0}, {0.62f, 0.04f, 0.62f}, black);
  m.Tube("hoop_high", {0, 0.7f, 0}, {0.62f, 0.04f, 0.62f}, black);
  return m.Build();
}

PropSpec Mine() {
  PropBuilder m("mine");
  m.Tube("casing", {0, 0.03f, 0}, {0.3f, 0.06f, 0.3f}, Tinted("casing", 0.3f, 0.33f, 0.25f));
  m.Tube("fuse", {0, 0.075f, 0}, {0.08f, 0.03f, 0.08f}, signalRed);
  return m.Build();
}

PropSpec Grenade() {
  PropBuilder m("grenade");
  m.Ball("body", {0, 0.045f, 0}, {0.07f, 0.09f, 0.07f}, Tinted("olive", 0.3f, 0.36f, 0.22f));
  // Starts 5 mm below the top of the ball, so no gap shows against the curve.
  m.Tube("fuse", {0, 0.1f, 0}, {0.025f, 0.03f, 0.025f}, metal);
  m.Box("lever", {0.025f, 0.07f, 0}, {0.01f, 0.06f, 0.015f}, metal);
  return m.Build();
}

PropSpec Medkit() {
  PropBuilder m("medkit");
  m.Box("case", {0, 0.125f, 0}, {0.4f, 0.25f, 0.3f}, Tinted("white", 0.95f, 0.95f, 0.95f));
  // The bars rise 15 mm above the lid at 0.25 and reach 5 mm into it.
  m.Box("cross_long", {0, 0.255f, 0}, {0.2f, 0.02f, 0.06f}, signalRed);
  m.Box("cross_short", {0, 0.255f, 0}, {0.06f, 0.02f, 0.2f}, signalRed);
  return m.Build();
}

PropSpec AmmoBox() {
  PropBuilder m("ammo_box");
  // The grenade has an "olive" of a slightly different shade. That is fine, as each model is
  // written with its own set of materials.
  m.Box("box", {0, 0.11f, 0}, {0.45f, 0.22f, 0.22f}, Tinted("olive", 0.3f, 0.36f, 0.2f));
  m.Box("handle", {0, 0.235f, 0}, {0.12f, 0.03f, 0.03f}, black);
  return m.Build();
}

}  // namespace

// Turns a size in metres into a scale for the engine's unit meshes. Capsules and cylinders are 2
// high, so a barrel 0.1 long gets a y scale of 0.05; planes are 10 by 10 and flat, so size.y is
// ignored.
Vector3 ScaleFor(Primitive primitive, Vector3 size) {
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

Part MakePart(std::string name, Primitive primitive, Vector3 center, Vector3 size, const Material& material,
              Vector3 euler) {
  // Scale applies first, then the turn, then the move. Scaling after the turn would shear tilted
  // parts, and PlacedNode could not express that as a node.
  Matrix4 local = glm::translate(Matrix4(1.0f), center) * glm::mat4_cast(engine::EulerDegrees(euler));
  local = glm::scale(local, ScaleFor(primitive, size));
  return Part{std::move(name), primitive, local, material};
}

// Unlike the other guns it is outside the unnamed namespace, so other files can link to it. Its
// parts meet end to end: receiver to z = 0.31, handguard to 0.53, barrel to 0.73.
PropSpec AssaultRifle() {
  PropBuilder m = Gun("gun_2");
  m.Box("receiver", {0, 0.06f, 0.1f}, {0.05f, 0.08f, 0.42f}, gunBody);
  m.Tube("handguard", {0, 0.06f, 0.42f}, {0.05f, 0.22f, 0.05f}, gunDark, alongZ);
  m.Tube("barrel", {0, 0.06f, 0.63f}, {0.018f, 0.2f, 0.018f}, metal, alongZ);
  // The negative pitch swings the bottom of the magazine forward.
  m.Box("magazine", {0, -0.05f, 0.16f}, {0.03f, 0.16f, 0.06f}, gunDark, {-20, 0, 0});
  m.Box("stock", {0, 0.04f, -0.22f}, {0.04f, 0.1f, 0.22f}, gunDark);
  m.Box("carry_handle", {0, 0.115f, 0.08f}, {0.02f, 0.03f, 0.12f}, gunDark);
  return m.Build();
}

std::vector<PropSpec> Props() {
  std::vector<PropSpec> props;
  // A model is produced only if its function is listed here. The order is not that of the gun
  // names: gun_5 comes before gun_4.
  for (PropSpec (*make)() : {Pistol, SubmachineGun, AssaultRifle, BattleRifle, SniperRifle, Shotgun, Truck, Computer,
                             SecurityCamera, Crate, Building, Tree, Palm, Rock, Barrel, Mine, Grenade, Medkit,
                             AmmoBox}) {
    props.push_back(make());
  }
  return props;
}

}  // namespace models
