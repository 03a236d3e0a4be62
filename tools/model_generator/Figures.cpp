// The soldier and the prisoner: a skeleton, a body of primitives built arms down, and clips
// posed by what the body does (where the feet stand, where the rifle is held), with the joints
// worked out by reaching. Walking clips move the feet backwards at exactly their ground
// speed while they stand, so a body moved at that speed does not slide.
#include "tools/model_generator/Figures.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "tools/model_generator/Props.h"
#include "tools/model_generator/Rig.h"

namespace models {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Lists the joints with a parent index and a position in the standing body, feet near y = 0 and -X
// on the left. Parents come before their children, and the order must match JointIndex, since
// parts and rotations refer to joints by index. The limb lengths follow from it: thigh 0.43 and
// shin 0.42, so a leg reaches 0.85 at most.
std::vector<FigureJoint> Skeleton() {
  return {
      {"hips", -1, {0, 0.97f, 0}},         {"spine", 0, {0, 1.07f, 0}},          {"chest", 1, {0, 1.27f, 0}},
      {"neck", 2, {0, 1.49f, 0}},          {"head", 3, {0, 1.58f, 0}},           {"upperarm_l", 2, {-0.21f, 1.44f, 0}},
      {"forearm_l", 5, {-0.21f, 1.14f, 0}}, {"hand_l", 6, {-0.21f, 0.86f, 0}},   {"upperarm_r", 2, {0.21f, 1.44f, 0}},
      {"forearm_r", 8, {0.21f, 1.14f, 0}}, {"hand_r", 9, {0.21f, 0.86f, 0}},    {"thigh_l", 0, {-0.1f, 0.93f, 0}},
      {"shin_l", 11, {-0.1f, 0.5f, 0}},    {"foot_l", 12, {-0.1f, 0.08f, 0}},   {"thigh_r", 0, {0.1f, 0.93f, 0}},
      {"shin_r", 14, {0.1f, 0.5f, 0}},     {"foot_r", 15, {0.1f, 0.08f, 0}},
  };
}

// Unscoped, so that the names serve directly as indices into a key's rotations and as part joints.
// Insert or move a joint here and in Skeleton together, parent numbers included.
enum JointIndex {
  hips, spine, chest, neck, head, upperarmL, forearmL, handL, upperarmR, forearmR, handR,
  thighL, shinL, footL, thighR, shinR, footR
};

Material Tinted(std::string name, float shade) { return Material{std::move(name), {shade, shade, shade, 1.0f}, true}; }
Material Fixed(std::string name, float r, float g, float b) { return Material{std::move(name), {r, g, b, 1.0f}, false}; }

class BodyBuilder {
 public:
  BodyBuilder& Add(std::string name, Primitive primitive, Vector3 center, Vector3 size, const Material& material,
                   int joint, Vector3 euler = {}) {
    parts.push_back(FigurePart{MakePart(std::move(name), primitive, center, size, material, euler), joint});
    return *this;
  }
  // Left (−X) and right copies, moved by the matching joints.
  BodyBuilder& Pair(const std::string& name, Primitive primitive, Vector3 center, Vector3 size,
                    const Material& material, int leftJoint, int rightJoint) {
    // Only the centre's x changes sign; the size is used as is. The right copy is added last, so a
    // Blend chained after Pair would reach that copy alone.
    Add(name + "_l", primitive, {-center.x, center.y, center.z}, size, material, leftJoint);
    return Add(name + "_r", primitive, center, size, material, rightJoint);
  }
  // Applies to the part added last, so it has to follow an Add at once; on an empty list there is
  // no part to change.
  BodyBuilder& Blend(int joint, float low, float high) {
    parts.back().blendJoint = joint;
    parts.back().blendLow = low;
    parts.back().blendHigh = high;
    return *this;
  }

  std::vector<FigurePart> parts;
};

// Legs, hips, arms, neck and head common to both figures.
void AddBody(BodyBuilder& b, const Material& trousers, const Material& sleeves, const Material& feet,
             const Material& hands) {
  const Material skin = shade::skin;
  b.Pair("boot", Primitive::Box, {0.1f, 0.05f, 0.04f}, {0.12f, 0.1f, 0.27f}, feet, footL, footR);
  // Shin and thigh overlap: the shin reaches up to 0.54 and the thigh down to 0.45, so the knee at
  // 0.5 stays covered when it bends.
  b.Pair("shin", Primitive::Capsule, {0.1f, 0.3f, 0}, {0.14f, 0.48f, 0.15f}, trousers, shinL, shinR);
  b.Pair("thigh", Primitive::Capsule, {0.1f, 0.71f, 0}, {0.17f, 0.52f, 0.18f}, trousers, thighL, thighR);
  b.Add("pelvis", Primitive::Box, {0, 0.93f, 0}, {0.34f, 0.17f, 0.21f}, trousers, hips);
  b.Pair("upper_arm", Primitive::Capsule, {0.21f, 1.3f, 0}, {0.11f, 0.34f, 0.11f}, sleeves, upperarmL, upperarmR);
  b.Pair("forearm", Primitive::Capsule, {0.21f, 1.01f, 0}, {0.095f, 0.32f, 0.095f}, sleeves, forearmL, forearmR);
  b.Pair("hand", Primitive::Box, {0.21f, 0.81f, 0.0f}, {0.07f, 0.1f, 0.09f}, hands, handL, handR);
  b.Add("neck", Primitive::Cylinder, {0, 1.51f, 0}, {0.1f, 0.1f, 0.1f}, skin, neck);
  b.Add("head", Primitive::Sphere, {0, 1.64f, 0.01f}, {0.19f, 0.23f, 0.21f}, skin, head);
  b.Add("nose", Primitive::Box, {0, 1.63f, 0.115f}, {0.035f, 0.05f, 0.04f}, skin, head);
}

// What a key asks of the body; Compose works out the joints.
struct Stance {
  Vector3 hips{0, 0.97f, 0};
  // The real part comes first, so these are no turn at all; a clip sets only what it moves.
  Quaternion hipsTurn{1, 0, 0, 0}, spineTurn{1, 0, 0, 0}, chestTurn{1, 0, 0, 0}, neckTurn{1, 0, 0, 0},
      headTurn{1, 0, 0, 0};
  // The ankle is a point in the figure's space, not relative to the hips, so the hips can sink or
  // sway while the feet stay planted. Pitch is in degrees and positive with the toes down.
  struct Foot {
    Vector3 ankle;
    float pitch = 0.0f;
  } left{{-0.12f, 0.08f, 0.05f}}, right{{0.12f, 0.08f, -0.05f}};
  float footYaw = 0.0f;
  enum class Arms { Rifle, BehindBack, Free } arms = Arms::Rifle;
  // Rifle: where its grip is and how it is turned, in the chest's space; and where the left
  // hand holds it, in the rifle's.
  Vector3 riflePosition{0.1f, -0.2f, 0.26f};
  Quaternion rifleTurn = Turn(25, -20);
  Vector3 leftGrip{0, 0.02f, 0.3f};
  // Free: upper arm and forearm turns, left then right.
  Quaternion upperArmL{1, 0, 0, 0}, forearmLTurn{1, 0, 0, 0}, upperArmR{1, 0, 0, 0}, forearmRTurn{1, 0, 0, 0};
};

Vector3 Transform(const Matrix4& m, Vector3 p) { return Vector3(m * glm::vec4(p, 1.0f)); }

// Turns a stance into joint rotations. The trunk is set first, because the limbs start from it:
// the legs then reach for the ankles, and the arms follow the chosen mode. A joint that is not set
// keeps the neutral pose, such as the hands in Free.
FigureKey Compose(const Rig& rig, const Stance& s, float time) {
  FigureKey key = rig.Neutral(time);
  key.rootPosition = s.hips;
  key.rotations[hips] = s.hipsTurn;
  key.rotations[spine] = s.spineTurn;
  key.rotations[chest] = s.chestTurn;
  key.rotations[neck] = s.neckTurn;
  key.rotations[head] = s.headTurn;
  const Quaternion hipsWorld = rig.WorldRotation(key, hips);
  for (const auto& [thigh, foot, outward] : {std::tuple{thighL, s.left, -1.0f}, std::tuple{thighR, s.right, 1.0f}}) {
    const Vector3 knee = hipsWorld * Vector3(0.15f * outward, 0, 1);
    // The foot's turn leaves out the hips' turn, so a planted foot stays flat while the pelvis
    // rolls or twists.
    rig.Reach(key, thigh, foot.ankle, knee, {0, 0, 1}, Turn(foot.pitch, s.footYaw));
  }
  // Taken after the trunk is posed. The arm reaches below change only joints beneath the chest, so
  // these matrices stay valid for the chest and hips.
  const std::vector<Matrix4> world = rig.World(key);
  const Quaternion chestWorld = rig.WorldRotation(key, chest);
  switch (s.arms) {
    case Stance::Arms::Rifle: {
      const Quaternion rifle = chestWorld * s.rifleTurn;
      const Vector3 grip = Transform(world[chest], s.riflePosition);
      // The wrist goes 0.035 above the grip along the rifle's own up. Soldier hangs the rifle at
      // 0.825 under the hand joint at 0.86, the same 0.035, so the two must change together.
      rig.Reach(key, upperarmR, grip + rifle * Vector3(0, 0.035f, 0), chestWorld * Vector3(1, -1, -0.6f), {0, 0, -1},
                rifle);
      const Vector3 hold = grip + rifle * s.leftGrip;
      // The left hand aims for a point on the rifle instead of the chest, so it follows whatever
      // turn or kick the rifle gets.
      rig.Reach(key, upperarmL, hold + rifle * Vector3(-0.03f, 0.05f, 0), chestWorld * Vector3(-0.6f, -1, -0.2f),
                {0, 0, -1}, rifle * Turn(0, 0, -50));
      break;
    }
    case Stance::Arms::BehindBack: {
      for (const auto& [upper, side] : {std::pair{upperarmL, -1.0f}, std::pair{upperarmR, 1.0f}}) {
        const Vector3 wrist = Transform(world[hips], {0.05f * side, 0.02f, -0.17f});
        rig.Reach(key, upper, wrist, hipsWorld * Vector3(side, -0.2f, -1), {0, 0, -1}, hipsWorld * Turn(-20, 0, 0));
      }
      break;
    }
    case Stance::Arms::Free:
      key.rotations[upperarmL] = s.upperArmL;
      key.rotations[forearmL] = s.forearmLTurn;
      key.rotations[upperarmR] = s.upperArmR;
      key.rotations[forearmR] = s.forearmRTurn;
      break;
  }
  return key;
}

// A stride: ground speed, cycle length, the share of it a foot stands, how high it lifts and
// how far the hips sink below standing.
struct Gait {
  // The last field, bob, is how far the hips rise and fall about their sunk height. The stance
  // share must lie strictly between 0 and 1, because FootAt divides by it and by what remains.
  float speed, cycle, stance, lift, sink, bob;
};

constexpr Gait walking{1.4f, 0.8f, 0.58f, 0.09f, 0.06f, 0.02f};
// Standing less than half the cycle means that both feet are off the ground for 0.14 of it, twice
// over; the other two gaits stand longer than half, so their steps overlap.
constexpr Gait running{3.6f, 0.66f, 0.36f, 0.16f, 0.12f, 0.035f};
constexpr Gait shuffling{1.2f, 0.9f, 0.6f, 0.07f, 0.05f, 0.015f};

// A foot at `phase` (0 at its heel strike) of the cycle: planted and moving back at the
// ground speed while it stands, lifted and swung forward the rest of the time.
Stance::Foot FootAt(const Gait& gait, float phase, float x) {
  // Wraps, so the second foot's phase past 1 is valid and the last key of a cycle matches the
  // first.
  phase -= std::floor(phase);
  const float reach = gait.speed * gait.stance * gait.cycle;
  Stance::Foot foot;
  if (phase < gait.stance) {
    // From half the reach ahead to half behind. Walking goes about 0.65 back in 0.58 * 0.8 = 0.464
    // seconds, which is 1.4 a second again.
    foot.ankle = {x, 0.08f, reach * (0.5f - phase / gait.stance)};
  } else {
    const float s = (phase - gait.stance) / (1.0f - gait.stance);
    const float eased = s * s * (3.0f - 2.0f * s);
    foot.ankle = {x, 0.08f + gait.lift * std::sin(pi * s), reach * (eased - 0.5f)};
    foot.pitch = 22.0f * std::sin(2.0f * pi * s);
  }
  return foot;
}

// Overwrites both feet, the hip height and the hip and chest turns, so a clip calls it first and
// multiplies its own chest turn on afterwards.
void Stride(Stance& s, const Gait& gait, float time) {
  const float phase = time / gait.cycle;
  s.left = FootAt(gait, phase, -0.11f);
  s.right = FootAt(gait, phase + 0.5f, 0.11f);
  // Highest as the standing leg passes under the hips, twice a cycle.
  s.hips.y = 0.97f - gait.sink + gait.bob * std::cos(4.0f * pi * (phase - gait.stance * 0.5f));
  s.hipsTurn = Turn(0, 5.0f * std::sin(2.0f * pi * phase));
  // Turned against the hips: the chest hangs on them, so 5 degrees one way and 4 back leave about
  // 1, and the shoulders stay nearly square.
  s.chestTurn = Turn(0, -4.0f * std::sin(2.0f * pi * phase));
}

using StanceAt = std::function<Stance(float time)>;

ClipSpec Sample(const Rig& rig, std::string name, float duration, float groundSpeed, const StanceAt& at) {
  ClipSpec clip{std::move(name), groundSpeed, {}};
  // About 30 keys a second plus one for the end: 4 seconds give 121, 0.25 seconds give 9. At least
  // 2, since the loop divides by one less than the count.
  const int keys = std::max(2, static_cast<int>(std::round(duration * 30.0f)) + 1);
  for (int k = 0; k < keys; ++k) {
    const float t = duration * static_cast<float>(k) / static_cast<float>(keys - 1);
    clip.keys.push_back(Compose(rig, at(t), t));
  }
  return clip;
}

// Rises to 1 at `peak` seconds and eases back to 0 at `end`.
float Pulse(float t, float peak, float end) {
  // Zero at both ends, so a clip built on it starts and finishes in its base pose.
  if (t <= 0.0f || t >= end) return 0.0f;
  if (t < peak) return std::sin(0.5f * pi * t / peak);
  const float back = (t - peak) / (end - peak);
  return 0.5f + 0.5f * std::cos(pi * back);
}

float Ease(float t) {
  // Clamped, so a caller may pass a time before or after its window and get 0 or 1.
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Rifle held at the shoulder, the sights before the right eye; the chest turned a little
// right so the left hand reaches the rifle, which still points straight ahead.
void Aiming(Stance& s) {
  // The 12 degrees here and the -12 in the rifle's turn cancel; change both together. Callers add
  // movement by multiplying on to these turns after the call.
  s.chestTurn = Turn(0, 12);
  s.riflePosition = {0.07f, 0.25f, 0.3f};
  s.rifleTurn = Turn(0, -12);
  s.leftGrip = {0, 0.0f, 0.2f};
  s.neckTurn = Turn(4, -6);
  s.headTurn = Turn(6, -4, -6);
  s.left.ankle = {-0.14f, 0.08f, 0.12f};
  s.right.ankle = {0.14f, 0.08f, -0.12f};
  s.footYaw = 10;
}

std::vector<ClipSpec> SoldierClips(const Rig& rig) {
  std::vector<ClipSpec> clips;
  // Must stay the first clip, as Soldier takes its first key for the rest pose. Breath repeats
  // every 2 seconds and the head every 4, so both end where they began and the clip loops.
  clips.push_back(Sample(rig, "idle", 4.0f, 0.0f, [](float t) {
    Stance s;
    const float breath = std::sin(2.0f * pi * t / 2.0f);
    // Standing at 0.97 puts the thigh joint 0.85 above the ankle, the full length of the leg;
    // 0.015 lower leaves room for the feet set apart.
    s.hips.y = 0.955f;
    s.chestTurn = Turn(1.5f * breath, 0);
    s.headTurn = Turn(2.0f, 14.0f * std::sin(2.0f * pi * t / 4.0f));
    s.riflePosition.y += 0.005f * breath;
    return s;
  }));
  clips.push_back(Sample(rig, "walk", walking.cycle, walking.speed, [](float t) {
    Stance s;
    Stride(s, walking, t);
    s.spineTurn = Turn(4, 0);
    return s;
  }));
  clips.push_back(Sample(rig, "run", running.cycle, running.speed, [](float t) {
    Stance s;
    Stride(s, running, t);
    s.spineTurn = Turn(9, 0);
    s.chestTurn = s.chestTurn * Turn(5, 0);
    s.headTurn = Turn(-10, 0);
    // Port arms: across the chest, muzzle up and to the left.
    s.riflePosition = {0.1f, -0.08f, 0.24f};
    s.rifleTurn = Turn(-30, -45, 20);
    s.leftGrip = {0, 0.02f, 0.32f};
    return s;
  }));
  clips.push_back(Sample(rig, "crouch", 3.0f, 0.0f, [](float t) {
    Stance s;
    s.hips = {0, 0.58f + 0.006f * std::sin(2.0f * pi * t / 1.5f), -0.02f};
    s.spineTurn = Turn(10, 0);
    s.chestTurn = Turn(12, 8);
    s.neckTurn = Turn(-10, 0);
    s.headTurn = Turn(-12, -6);
    s.left = {{-0.15f, 0.08f, 0.28f}, 0};
    s.right = {{0.15f, 0.11f, -0.38f}, 55};
    s.riflePosition = {0.08f, 0.0f, 0.3f};
    s.rifleTurn = Turn(5, -14);
    s.leftGrip = {0, 0.02f, 0.28f};
    return s;
  }));
  clips.push_back(Sample(rig, "aim", 2.0f, 0.0f, [](float t) {
    Stance s;
    Aiming(s);
    s.chestTurn = s.chestTurn * Turn(0.4f * std::sin(pi * t), 0.5f * std::sin(2.0f * pi * t / 2.0f));
    return s;
  }));
  clips.push_back(Sample(rig, "fire", 0.25f, 0.0f, [](float t) {
    Stance s;
    Aiming(s);
    // The peak at 0.035 lies close to the second key at 0.03125, so sampling catches nearly the
    // full kick.
    const float kick = Pulse(t, 0.035f, 0.25f);
    s.chestTurn = s.chestTurn * Turn(-3.0f * kick, 0);
    s.riflePosition += Vector3(0, 0.01f, -0.045f) * kick;
    s.rifleTurn = s.rifleTurn * Turn(-6.0f * kick, 0);
    return s;
  }));
  clips.push_back(Sample(rig, "hit", 0.55f, 0.0f, [](float t) {
    Stance s;
    const float jolt = Pulse(t, 0.08f, 0.55f);
    s.hips = {0, 0.955f - 0.04f * jolt, -0.05f * jolt};
    s.spineTurn = Turn(-8.0f * jolt, 0);
    s.chestTurn = Turn(-16.0f * jolt, 14.0f * jolt, 6.0f * jolt);
    s.headTurn = Turn(-18.0f * jolt, -10.0f * jolt);
    s.riflePosition += Vector3(0.03f, -0.06f, -0.04f) * jolt;
    s.rifleTurn = s.rifleTurn * Turn(20.0f * jolt, 10.0f * jolt);
    return s;
  }));
  clips.push_back(Sample(rig, "death", 1.3f, 0.0f, [](float t) {
    Stance s;
    // The knees give way until 0.45 and the fall runs from 0.4 to 1.1, a short overlap; the body
    // lies still for the remaining 0.2 seconds.
    const float buckle = Ease(t / 0.45f);
    const float fall = Ease((t - 0.4f) / 0.7f);
    s.hips = glm::mix(glm::mix(Vector3(0, 0.955f, 0), Vector3(0, 0.55f, 0.12f), buckle), Vector3(0, 0.2f, 0.58f), fall);
    s.hipsTurn = Turn(80.0f * fall, 0);
    // The forward bend fades as the hips take over the turn, so the trunk ends straight, pitched
    // 80 degrees.
    s.spineTurn = Turn(15.0f * buckle * (1.0f - fall), 0);
    s.chestTurn = Turn(12.0f * buckle * (1.0f - fall), 0);
    s.headTurn = Turn(20.0f * buckle - 30.0f * fall, 70.0f * fall);
    const Stance::Foot lieLeft{{-0.14f, 0.06f, -0.3f}, 80}, lieRight{{0.14f, 0.06f, -0.3f}, 80};
    s.left.ankle = glm::mix(s.left.ankle, lieLeft.ankle, fall);
    s.left.pitch = lieLeft.pitch * fall;
    s.right.ankle = glm::mix(s.right.ankle, lieRight.ankle, fall);
    s.right.pitch = lieRight.pitch * fall;
    s.rifleTurn = Turn(25.0f + 40.0f * buckle, -20.0f + 30.0f * fall);
    s.riflePosition = {0.12f, -0.2f - 0.05f * buckle, 0.22f};
    return s;
  }));
  return clips;
}

std::vector<ClipSpec> PrisonerClips(const Rig& rig) {
  std::vector<ClipSpec> clips;
  // The rest pose comes from this clip's first key. The sway takes 4 seconds and the chest's
  // breath 2, so both fit the clip a whole number of times.
  clips.push_back(Sample(rig, "idle", 4.0f, 0.0f, [](float t) {
    Stance s;
    s.arms = Stance::Arms::BehindBack;
    const float sway = std::sin(2.0f * pi * t / 4.0f);
    s.hips = {0.015f * sway, 0.96f, 0};
    s.hipsTurn = Turn(0, 0, -2.0f * sway);
    s.chestTurn = Turn(6.0f + std::sin(2.0f * pi * t / 2.0f), 0, 2.0f * sway);
    s.headTurn = Turn(16, 10.0f * std::sin(2.0f * pi * t / 4.0f));
    s.left.ankle = {-0.11f, 0.08f, 0.02f};
    s.right.ankle = {0.11f, 0.08f, -0.02f};
    return s;
  }));
  clips.push_back(Sample(rig, "walk", shuffling.cycle, shuffling.speed, [](float t) {
    Stance s;
    s.arms = Stance::Arms::BehindBack;
    Stride(s, shuffling, t);
    s.chestTurn = s.chestTurn * Turn(6, 0);
    s.headTurn = Turn(10, 0);
    return s;
  }));
  clips.push_back(Sample(rig, "run", running.cycle, running.speed, [](float t) {
    Stance s;
    s.arms = Stance::Arms::Free;
    Stride(s, running, t);
    s.spineTurn = Turn(8, 0);
    s.chestTurn = s.chestTurn * Turn(6, 0);
    s.headTurn = Turn(-12, 0);
    // Each arm swings against the leg on its side.
    const float swing = std::sin(2.0f * pi * t / running.cycle);
    s.upperArmL = Turn(-45.0f * swing, 0, -8);
    s.upperArmR = Turn(45.0f * swing, 0, 8);
    // The signs match the upper arms: an elbow bends 100 degrees as its arm comes forward and 70
    // as it goes back.
    s.forearmLTurn = Turn(-85.0f - 15.0f * swing, 0);
    s.forearmRTurn = Turn(-85.0f + 15.0f * swing, 0);
    return s;
  }));
  return clips;
}

}  // namespace

FigureSpec Soldier() {
  const Rig rig(Skeleton());
  FigureSpec figure{"soldier", rig.joints(), {}, {}, {}};
  BodyBuilder b;
  const Material uniform = shade::body, trousers = Tinted("trousers", 0.85f), vest = Tinted("vest", 0.7f),
                 pouch = Tinted("pouches", 0.55f), pack = Tinted("pack", 0.62f), helmet = Tinted("helmet", 0.62f),
                 webbing = Tinted("webbing", 0.4f), gloves = Fixed("gloves", 0.12f, 0.11f, 0.1f);
  AddBody(b, trousers, uniform, shade::black, gloves);
  b.Add("belt", Primitive::Box, {0, 1.02f, 0}, {0.36f, 0.06f, 0.23f}, webbing, hips);
  // The box runs from 1.03 to 1.45, past the chest joint at 1.27, so one joint alone could not
  // bend it; the band from 1.12 to 1.3 lies inside it.
  b.Add("torso", Primitive::Box, {0, 1.24f, 0}, {0.36f, 0.42f, 0.21f}, uniform, spine).Blend(chest, 1.12f, 1.3f);
  b.Add("vest", Primitive::Box, {0, 1.28f, 0.005f}, {0.4f, 0.3f, 0.26f}, vest, chest);
  for (const float x : {-0.1f, 0.0f, 0.1f}) {
    b.Add("pouch", Primitive::Box, {x, 1.2f, 0.14f}, {0.08f, 0.1f, 0.05f}, pouch, chest);
  }
  b.Add("pack", Primitive::Box, {0, 1.3f, -0.17f}, {0.28f, 0.34f, 0.12f}, pack, chest);
  // Turned 90 degrees about z, so the cylinder's 0.3 length lies across the back.
  b.Add("bedroll", Primitive::Cylinder, {0, 1.5f, -0.17f}, {0.1f, 0.3f, 0.1f}, pack, chest, {0, 0, 90});
  b.Pair("shoulder_pad", Primitive::Sphere, {0.21f, 1.42f, 0}, {0.15f, 0.12f, 0.15f}, uniform, upperarmL, upperarmR);
  b.Add("helmet", Primitive::Sphere, {0, 1.69f, -0.005f}, {0.26f, 0.19f, 0.28f}, helmet, head);
  b.Add("helmet_rim", Primitive::Cylinder, {0, 1.67f, -0.005f}, {0.27f, 0.025f, 0.29f}, helmet, head);
  b.Add("goggles", Primitive::Box, {0, 1.72f, 0.125f}, {0.14f, 0.035f, 0.03f}, shade::black, head);
  // The rifle, its grip in the right hand, pointing ahead: untinted, so it stays gunmetal
  // whatever the uniform.
  const Matrix4 inHand = glm::translate(Matrix4(1.0f), Vector3(0.21f, 0.825f, 0.0f));
  for (const Part& part : AssaultRifle().parts) {
    Material material = part.material;
    if (material.tinted) material = Material{"rifle_" + material.name, material.color, false};
    b.parts.push_back(FigurePart{Part{"rifle_" + part.name, part.primitive, inHand * part.local, material}, handR});
  }
  figure.parts = std::move(b.parts);
  figure.clips = SoldierClips(rig);
  // Needs the clips in place; Sample makes at least two keys, so the first one exists.
  figure.rest = figure.clips.front().keys.front();
  return figure;
}

FigureSpec Prisoner() {
  const Rig rig(Skeleton());
  FigureSpec figure{"prisoner", rig.joints(), {}, {}, {}};
  BodyBuilder b;
  const Material suit = shade::body, shoes = Fixed("shoes", 0.25f, 0.18f, 0.12f),
                 hair = Fixed("hair", 0.16f, 0.11f, 0.08f);
  // Trousers and sleeves share one material, which makes a single suit, and the hands are bare
  // skin where the soldier has gloves.
  AddBody(b, suit, suit, shoes, shade::skin);
  b.Add("torso", Primitive::Box, {0, 1.24f, 0}, {0.34f, 0.42f, 0.2f}, suit, spine).Blend(chest, 1.12f, 1.3f);
  b.Add("collar", Primitive::Box, {0, 1.44f, 0}, {0.3f, 0.05f, 0.19f}, suit, chest);
  b.Pair("shoulder", Primitive::Sphere, {0.2f, 1.42f, 0}, {0.13f, 0.11f, 0.13f}, suit, upperarmL, upperarmR);
  b.Add("hair", Primitive::Sphere, {0, 1.69f, -0.015f}, {0.2f, 0.15f, 0.21f}, hair, head);
  b.Add("beard", Primitive::Box, {0, 1.58f, 0.085f}, {0.15f, 0.07f, 0.06f}, hair, head);
  figure.parts = std::move(b.parts);
  figure.clips = PrisonerClips(rig);
  figure.rest = figure.clips.front().keys.front();
  return figure;
}

}  // namespace models
