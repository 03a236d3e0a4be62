/*
 * Registers the FocusGroup component under its name and makes its two handle fields available by
 * name.
 */
#include "platform/engine/ui/FocusGroup.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/ui/Button.h"

namespace engine {
namespace {

const Registration<FocusGroup> registration("FocusGroup", [](TypeBuilder<FocusGroup>& type) {
  type.Field("firstSelected", &FocusGroup::firstSelected).Field("cancelButton", &FocusGroup::cancelButton);
});

}  // namespace
}  // namespace engine
