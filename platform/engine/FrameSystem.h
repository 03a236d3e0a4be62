#pragma once

namespace engine {

// A part of the runtime that the frame loop drives at fixed points besides the
// components: input before the frame, physics in each fixed step, drawing at the end.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Point 1 of the frame: input events and pointer dispatch.
  virtual void BeginFrame() {}
  // Point 2, after every FixedUpdate of the step: simulate `step` seconds and report triggers.
  virtual void FixedStep(float /*step*/) {}
  // Point 6: draw (play mode only).
  virtual void Render() {}
};

}  // namespace engine
