#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace nav {
class NavMesh;
}

class ScreenTaps;

// The autoplay bot's hands on the on-screen controls. Each frame it sets the movement stick
// ("Horizontal", "Vertical") and the look pad ("Mouse X", "Mouse Y") as a finger would hold
// them, and it presses and lets go of the HUD's buttons through the screen; it writes nothing
// else. It steers the feet along the navigation mesh, round the mines' blast zones, and turns
// the view onto what it aims at.
class AutoplayPilot {
 public:
  AutoplayPilot(engine::Engine& engine, ScreenTaps& taps, unsigned seed);

  // Where the eye is and where the main camera looks; nothing while there is no camera.
  struct View {
    engine::Vector3 eye{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 right{1.0f, 0.0f, 0.0f};
  };
  std::optional<View> CurrentView() const;

  // This frame's look: towards `point`, at most a quick swipe's turn; or slowly round.
  void AimAt(const engine::Vector3& point);
  void LookAround();
  // Where to look for a grenade thrown at `speed` (m/s) to come down at `point`: towards it,
  // raised for the arc.
  engine::Vector3 ThrowAimPoint(const engine::Vector3& point, float speed) const;
  // How far off `point` the view looks, in degrees.
  float AimError(const engine::Vector3& point) const;

  // This frame's stick: along the mesh from `feet` towards `destination`, keeping clear of
  // `hazards` (blast zone centres); the view stays where AimAt put it. Or no push at all.
  void WalkTo(const engine::Vector3& feet, const engine::Vector3& destination,
              const std::vector<engine::Vector3>& hazards);
  void StandStill();
  // The mesh has no way to `destination` and the feet stand where its way ends, as near as
  // they can get.
  bool AtDeadEnd(const engine::Vector3& feet, const engine::Vector3& destination) const;
  // Where the route goes next, for looking ahead while walking; `destination` off the mesh.
  engine::Vector3 NextCorner(const engine::Vector3& destination) const;

  // A HUD button held down for `frames` frames, then let go (fire, reload, weapon, jump).
  void PushButton(const std::string& path, int frames = 2);

  // Hands the frame's stick and look to the on-screen controls; lets go of buttons whose time
  // is up. Once before every frame.
  void Apply();
  // Forgets the route and the held buttons (a new scene).
  void Reset();

 private:
  void Plan(const engine::Vector3& feet, const engine::Vector3& destination);
  // A way up a ledge that the mesh does not join to the rest: to the foot of a climb (by way of
  // the volume that arms it, when it is not armed yet), up to its top and on along the mesh.
  // Empty when no climb brings the feet nearer than `shortBy` metres from the destination.
  std::vector<engine::Vector3> ClimbRoute(nav::NavMesh& mesh, const engine::Vector3& feet,
                                          const engine::Vector3& destination, float shortBy) const;
  engine::Vector3 AvoidHazards(const engine::Vector3& feet, engine::Vector3 direction,
                               const std::vector<engine::Vector3>& hazards) const;
  void WatchForStuck(const engine::Vector3& feet, bool nearHazard);
  // This frame's look pad: `turn` and `tilt` degrees, at the sensitivity learnt so far.
  void Push(const View& view, float turn, float tilt);

  engine::Engine& engine;
  ScreenTaps& taps;
  std::mt19937 random;
  mutable engine::Handle<engine::Camera> camera;

  engine::Vector2 stick{0.0f};
  engine::Vector2 look{0.0f};
  // Degrees of turn per unit of the pad, learnt from the pushes; the view and the push of the
  // frame before.
  std::optional<engine::Vector2> sensitivity;
  std::optional<engine::Vector2> lastView;  // yaw, pitch
  engine::Vector2 lastPush{0.0f};

  std::vector<engine::Vector3> route;  // corners still ahead
  engine::Vector3 plannedTo{0.0f};
  bool partialRoute = false;  // the mesh's way ends short of the destination
  // Where the feet first stood in this attempt: the part of the mesh the level is played on.
  std::optional<engine::Vector3> home;
  int framesSincePlan = 0;
  bool planned = false;

  // Stuck: the feet barely moved over a while of pushing the stick.
  engine::Vector3 lastCheckedFeet{0.0f};
  int framesPushing = 0;
  int sidestepFrames = 0;
  float sidestep = 0.0f;

  struct HeldButton {
    std::string path;
    int framesLeft;
  };
  std::vector<HeldButton> buttons;
};
