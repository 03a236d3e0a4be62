/*
 * Starts a ledge climb from a trigger volume. Each report of a collider inside passes a row of
 * early returns (marker, motor, input, heading), and only when all hold is the motor told to
 * climb. Nothing is remembered between reports; the motor's own climbing state keeps later reports
 * from starting the climb again.
 */
#include "platform/fps/LedgeClimb.h"

#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/physics/Collider.h"

namespace fps {
namespace {

const engine::Registration<LedgeClimb> registration("LedgeClimb", [](engine::TypeBuilder<LedgeClimb>& type) {
  type.Field("top", &LedgeClimb::top)
      .Field("climbSeconds", &LedgeClimb::climbSeconds)
      .Field("facingLimit", &LedgeClimb::facingLimit)
      .Field("push", &LedgeClimb::push)
      .Check([](const LedgeClimb& ledge, engine::CheckReport& report) {
        if (!ledge.top) report.Problem("top", "names no marker for the feet at the top of the ledge");
        // Written as a negated comparison so that NaN is reported too.
        if (!(ledge.climbSeconds > 0.0f)) {
          report.Problem("climbSeconds", "must be above 0, found " + std::to_string(ledge.climbSeconds));
        }
        if (!(ledge.facingLimit > 0.0f && ledge.facingLimit <= 180.0f)) {
          report.Problem("facingLimit", "must be above 0 and at most 180 degrees, found " + std::to_string(ledge.facingLimit));
        }
      });
});

}  // namespace

void LedgeClimb::OnTriggerStay(engine::Collider& other) {
  if (!top) return;
  CharacterMotor* motor = other.gameObject().GetComponentInParent<CharacterMotor>();
  if (!motor || motor->climbing()) return;
  const InputRecord* input = motor->gameObject().GetComponent<InputRecord>();
  const LookState* look = motor->gameObject().GetComponentInChildren<LookState>();
  if (!input || !look || input->moveY < push) return;
  const engine::Vector3 feet = motor->transform().position();
  engine::Vector3 toTop = top->transform.position() - feet;
  engine::Vector3 heading = look->transform().forward();
  // Compared on the ground plane, so neither the ledge's height nor looking up or down at it
  // counts against the angle.
  toTop.y = heading.y = 0.0f;
  // Normalizing a vector of no length would give NaN. This also ends the attempt when the feet are
  // right below the marker.
  if (glm::length(toTop) < 1e-3f || glm::length(heading) < 1e-3f) return;
  const float cosine = glm::dot(glm::normalize(toTop), glm::normalize(heading));
  // The cosine falls as the angle grows: a limit of 55 degrees gives about 0.57, so a heading 60
  // degrees off (0.5) is refused and one 50 degrees off (0.64) passes.
  if (cosine < std::cos(glm::radians(facingLimit))) return;
  motor->ClimbOnto(top->transform.position(), climbSeconds);
}

}  // namespace fps
