/*
 * Registers the filter's cutoff as a field and reports a cutoff that cannot work.
 */
#include "platform/engine/AudioLowPass.h"

#include "platform/engine/FieldCodec.h"

namespace engine {
namespace {

const Registration<AudioLowPass> registration("AudioLowPass", [](TypeBuilder<AudioLowPass>& type) {
  type.Field("cutoffFrequency", &AudioLowPass::cutoffFrequency).Check([](const AudioLowPass& filter, CheckReport& report) {
    // The negated comparison makes NaN a problem too.
    if (!(filter.cutoffFrequency > 0.0f)) report.Problem("cutoffFrequency", "must be above 0 Hz");
  });
});

}  // namespace
}  // namespace engine
