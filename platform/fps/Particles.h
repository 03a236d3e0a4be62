#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Model.h"

namespace fps {

// Short-lived effect pieces: sparks, dust, blood, smoke, fireballs, flashes, tracers. Each piece
// flies with its velocity under a share of gravity, slows with drag, grows and changes colour
// over its life, and is drawn as a blended primitive through a MeshRenderer (the renderer draws
// blended pieces far to near). The pieces come from a pool in the current scene, so a firefight
// allocates nothing once the pool has grown to its size; past `capacity` the oldest piece makes
// room. Pieces run on game time (they hold still while the game is paused) and go with the scene.
class Particles {
 public:
  static constexpr int capacity = 1024;

  struct Piece {
    engine::Vector3 position{0.0f};
    engine::Vector3 velocity{0.0f};
    engine::Primitive shape = engine::Primitive::Sphere;
    // Colour at birth and at the end of life, blended in between; the alpha fades with it. A
    // channel above 1 makes a piece glow: it stays bright on its shaded side too.
    engine::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Metres across at birth and at the end; growth is fast first and slows down.
    float startSize = 0.1f;
    float endSize = 0.1f;
    // The shape's size on each axis, times the size (a flat disc: (1, 0.02, 1)).
    engine::Vector3 proportions{1.0f};
    float lifetime = 1.0f;  // seconds
    // Seconds it waits unseen before its life begins (smoke that rises once the fire has gone).
    float delay = 0.0f;
    // Share of gravity pulling it down (negative rises, as smoke does).
    float gravity = 0.0f;
    // Share of its velocity lost each second.
    float drag = 0.0f;
    // Drawn stretched along its velocity, longer by this many metres per metre a second of
    // speed (sparks, tracers); 0 keeps the shape as it is.
    float stretch = 0.0f;
  };

  // The pieces of an effect. Emit picks each piece's own size, speed and life around the
  // kind's look, spread about `direction` (a surface normal, a shot's path; zero for all round).
  enum class Kind {
    Spark,     // hot metal chips off a hard surface
    Dust,      // a puff of ground or stone
    Blood,     // a spray off flesh
    Smoke,     // a grey cloud that rises and spreads
    Fireball,  // the burning heart of a blast
    Flash,     // a muzzle or blast flash, a few frames long
  };

  // One piece.
  static void Emit(const Piece& piece);
  // `count` pieces of a kind at `position`; `scale` sizes the whole effect (2 is twice as big).
  static void Emit(Kind kind, const engine::Vector3& position, const engine::Vector3& direction, int count,
                   float scale = 1.0f);
  // Pieces alive in the current scene.
  static int LiveCount();
};

}  // namespace fps
