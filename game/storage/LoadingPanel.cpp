/*
 * Runs a scene load as a sequence that looks at the operation once per frame, moves the slider,
 * and holds back activation until the load is nearly complete.
 */
#include "game/storage/LoadingPanel.h"

#include <memory>

#include "game/storage/ScreenObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

// The parameters are taken by value because the coroutine still needs them after it suspends.
engine::Sequence LoadBehindLoadingPanel(std::string sceneName, engine::Handle<engine::GameObject> loadingPanel,
                                        engine::Handle<engine::Slider> loadingSlider) {
  co_await engine::NextFrame{};
  ShowObject(loadingPanel);
  const std::shared_ptr<engine::AsyncOperation> operation =
      engine::Engine::current().scenes().LoadSceneAsync(sceneName);
  // Held back so the panel stays up; progress of 0.45 shows as 45.
  operation->allowSceneActivation = false;
  while (!operation->isDone()) {
    if (loadingSlider) loadingSlider->SetValue(operation->progress() * 100.0f);
    if (operation->progress() >= 0.9f) operation->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
}
