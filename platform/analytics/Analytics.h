#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/DependencyStatus.h"
#include "platform/analytics/EventDatabase.h"
#include "platform/analytics/Parameter.h"
#include "platform/analytics/TaskThread.h"
#include "platform/engine/FrameSystem.h"

namespace engine {
class Engine;
}

namespace analytics {

// The analytics SDK: events with parameters and user properties, recorded in
// <data folder>/analytics.sqlite3 (see EventDatabase for the tables).
//
// Every call but Flush returns at once, from any thread. The database work happens on the SDK's own thread, in
// call order; the dependency check completes there too, so its callback must hand what it
// learns to the caller's thread. Collection is off until enabled, and whatever is logged while
// it is off is dropped. A database that cannot be used never stops the game: the check reports
// UnavailableStorage and events are dropped.
//
// Built for a headless engine, whose frames run on a simulated clock, a check completes at the
// start of the frame after it was asked for (still on the SDK's thread), so every run sees the
// SDK ready in the same frame. A check still held when the SDK ends never completes.
class Analytics final : public engine::FrameSystem {
 public:
  static constexpr char eventSpendVirtualCurrency[] = "spend_virtual_currency";
  static constexpr char parameterVirtualCurrencyName[] = "virtual_currency_name";
  static constexpr char fileName[] = "analytics.sqlite3";

  using DependencyCallback = std::function<void(DependencyStatus)>;

  // The SDK of the running engine, made on first use and kept until the engine ends.
  static Analytics& Current();

  explicit Analytics(engine::Engine& engine);
  // Checks complete as soon as the SDK's thread gets to them.
  explicit Analytics(const std::filesystem::path& dataFolder);
  // Records everything still queued before it returns.
  ~Analytics() override;

  // Opens the database (moving a damaged one aside) and calls onComplete on the SDK's thread
  // with Available, or why the SDK cannot work.
  void CheckAndFixDependenciesAsync(DependencyCallback onComplete);
  // Checks started from now on report `status` whatever they find; nullopt ends that. For tests
  // and headless runs that need a given start-up.
  void SimulateDependencyStatus(std::optional<DependencyStatus> status);

  void SetAnalyticsCollectionEnabled(bool enabled);
  void SetUserProperty(const std::string& name, const std::string& value);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  void LogEvent(const std::string& name, std::vector<Parameter> parameters);

  // Returns once everything called before it is in the database and every completion
  // callback handed to the SDK's thread has run; a check held for the next frame stays held.
  void Flush();

  const std::filesystem::path& DatabasePath() const { return file; }

  // Point 1 of a headless frame: completes the checks held since the last frame.
  void BeginFrame() override;

 private:
  Analytics(const std::filesystem::path& dataFolder, bool checksWaitForNextFrame);

  // The SDK's thread only: the database, opened on first use; null when none can be used.
  EventDatabase* Database();

  std::filesystem::path file;
  const bool checksWaitForNextFrame;
  std::mutex checksMutex;  // guards the two below
  std::vector<std::function<void()>> heldChecks;
  std::optional<DependencyStatus> simulatedStatus;
  std::atomic<bool> collectionEnabled = false;
  std::unique_ptr<EventDatabase> database;
  bool databaseOpened = false;
  TaskThread worker;  // last: drained and ended before the database closes
};

}  // namespace analytics
