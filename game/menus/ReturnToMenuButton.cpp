/*
 * Plays the button's click and then asks the engine to load the main menu scene. The registration
 * ties the two sound fields and the handler to the names the engine knows them by.
 */
#include "game/menus/ReturnToMenuButton.h"

#include "game/menus/ClickSound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<ReturnToMenuButton> registration(
    "ReturnToMenuButton", [](engine::TypeBuilder<ReturnToMenuButton>& type) {
      type.Field("audioSource", &ReturnToMenuButton::audioSource)
          .Field("buttonClickSound", &ReturnToMenuButton::buttonClickSound)
          .Method("OnMenuButtonClick", &ReturnToMenuButton::OnMenuButtonClick);
    });

}  // namespace

void ReturnToMenuButton::OnMenuButtonClick() {
  PlayClickSound(audioSource.Get(), buttonClickSound);
  engine::Engine::current().scenes().LoadScene("MainMenu");
}
