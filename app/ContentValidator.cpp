#include "app/ContentValidator.h"

#include <algorithm>
#include <optional>

#include "app/CampaignChecks.h"
#include "app/InputNameChecks.h"
#include "game/controls/InputControl.h"
#include "game/session/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/touch/KeyBindings.h"

std::vector<std::string> ValidateContent(const std::filesystem::path& contentFolder, int& scenesChecked) {
  std::vector<std::string> problems;
  scenesChecked = 0;
  const std::filesystem::path scenes = contentFolder / "scenes";
  std::error_code error;
  if (!std::filesystem::is_directory(scenes, error)) return {scenes.string() + ": no scenes folder"};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // The scenes the game loads by name: the menu it opens in and the two campaigns.
  for (const char* required : {"MainMenu", "Map1", "Map2"}) {
    const std::filesystem::path file = scenes / (std::string(required) + ".json");
    if (!std::filesystem::exists(file, error)) {
      problems.push_back(file.string() + ": missing; the game loads the scene \"" + required + "\" by this name");
    }
  }
  // Some fields name the engine's assets (audio clips), so they are checked against a
  // running engine; nothing of it is started or stored.
  std::optional<engine::Engine> checker;
  if (!engine::Engine::exists()) checker.emplace(engine::EngineOptions{.dataFolder = {}, .contentFolder = contentFolder});
  // Read before the scenes: their shortcuts name the inputs it binds.
  const std::filesystem::path bindingsFile = contentFolder / "input" / "bindings.json";
  std::optional<touch::KeyBindings> bindings;
  try {
    bindings = touch::KeyBindings::Load(bindingsFile);
    // Every input the player's input record reads must be reachable from a key or a pad.
    for (const std::string& name : InputControl::EngineButtons()) {
      if (!bindings->Defines(name)) problems.push_back(bindingsFile.string() + ": no key or pad button drives \"" + name + "\", which the game reads");
    }
    for (const std::string& name : InputControl::EngineAxes()) {
      if (!touch::KeyBindings::IsDeviceAxis(name)) problems.push_back(bindingsFile.string() + ": no device drives the axis \"" + name + "\", which the game reads");
    }
  } catch (const touch::BindingsError& failure) {
    problems.push_back(failure.what());
  }
  for (const auto& file : files) {
    ++scenesChecked;
    try {
      // Built and thrown away: nothing wakes.
      const engine::BuiltScene scene = engine::LoadSceneFile(file);
      const std::vector<std::string> campaign = CheckCampaignScene(scene, file.string());
      problems.insert(problems.end(), campaign.begin(), campaign.end());
      const std::vector<std::string> inputs = CheckInputNames(scene, file.string(), bindings ? &*bindings : nullptr);
      problems.insert(problems.end(), inputs.begin(), inputs.end());
    } catch (const engine::SceneLoadError& failure) {
      problems.insert(problems.end(), failure.problems().begin(), failure.problems().end());
    }
  }
  // Model files no scene names yet must read too: a modeller's replacement is checked here.
  const std::vector<std::string> models = engine::ModelLibrary::current().CheckAll();
  problems.insert(problems.end(), models.begin(), models.end());
  engine::LogCapture quiet;
  if (!engine::IsWebAddress(GameManager::FinalObjectiveLink())) {
    problems.push_back((contentFolder / "settings.json").string() +
                       ": \"finalObjectiveLink\" must be an http or https address (the final panel's link)");
  }
  return problems;
}
