#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fps/Particles.h"

namespace engine {
class MeshRenderer;
}

namespace fps {

// The pieces of Particles in one scene, on an object of their own ("Particles"): a slot per
// piece, each an object with a MeshRenderer that shows nothing while the slot is free. Slots
// are made 64 at a time up to Particles::capacity and reused from then on.
class ParticlePool : public engine::Component {
 public:
  // The pool of the current scene, made on first use.
  static ParticlePool& Current();
  // The same, or null while the scene has none.
  static ParticlePool* Existing();

  void Emit(const Particles::Piece& piece);
  int LiveCount() const { return static_cast<int>(live.size()); }

  // Moves, grows and fades the pieces after every Update, so those emitted this frame are drawn
  // where they were emitted.
  void LateUpdate() override;

 private:
  struct Live {
    Particles::Piece piece;
    float age = 0.0f;
    int slot = 0;
  };

  void Grow();
  // Puts the piece's renderer where the piece is, at its size and colour for its age.
  void Show(const Live& live) const;
  void Hide(int slot) const;

  std::vector<Live> live;
  std::vector<engine::MeshRenderer*> slots;
  std::vector<int> freeSlots;
  // Where each slot's piece is in `live`; and, once the pool is full, the slot that makes room
  // next (round the slots in turn, which takes pieces about in the order they came).
  std::vector<int> liveIndexOfSlot;
  int nextTaken = 0;
};

}  // namespace fps
