#pragma once
#include <future>
#include <string>

#include "platform/analytics/DependencyStatus.h"
#include "platform/engine/Component.h"

// Forwards gameplay events and a few user properties to the analytics SDK. The first
// dataAnalysis to wake becomes the instance and survives scene changes; a copy woken later with
// another scene destroys its own object. Nothing is sent until the SDK's dependency check has
// succeeded: events raised before, or after a failed check, are dropped, not queued.
class dataAnalysis : public engine::Component {
 public:
  static dataAnalysis* instance;

  // False until the dependency check has succeeded; set once, on the main thread.
  bool canWork = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Set_CustomSession(bool end);
  void SetLevel_StartEvent(std::string mode, std::string LevelNumber);
  void SetLevel_CompletedEvent(std::string mode, std::string LevelNumber, bool win);
  void SetLevelCompleteFunnel(int levelsNumber);
  void setLevel_RestartEvent(std::string mode, std::string LevelNumber);
  void SpentCash(int amount, std::string itemName);
  void setRewardAdOrdered();
  void setRewardAdStarted();
  void SetProperties();
  // Writes eventName followed by "  Event" to the log.
  void DebugEvent(std::string eventName);

 private:
  void OnDependencyCheck(analytics::DependencyStatus status);
  void LogLevelEvent(const std::string& eventName, const std::string& mode, const std::string& levelNumber);

  // The check's outcome, set on the SDK's thread and taken up by Update on the main thread, so
  // canWork, the properties and the log lines never race with the frame. The SDK's callback
  // owns the other end, so a service gone before the check completes leaves nothing dangling.
  std::future<analytics::DependencyStatus> dependencyCheck;
};
