/*
 * Sets or clears the engine input whose name the caller passes, so a Hold needs a Release with the
 * same name to undo it.
 */
#include "game/controls/OnScreenInputs.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Input.h"

namespace {

const engine::Registration<OnScreenInputs> registration("OnScreenInputs", [](engine::TypeBuilder<OnScreenInputs>& type) {
  type.Method("Hold", &OnScreenInputs::Hold).Method("Release", &OnScreenInputs::Release);
});

}  // namespace

void OnScreenInputs::Hold(std::string input) { engine::Input::current().SetButton(input, true); }

void OnScreenInputs::Release(std::string input) { engine::Input::current().SetButton(input, false); }
