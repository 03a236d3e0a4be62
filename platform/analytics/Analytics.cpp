/*
 * Runs all database work as tasks on one worker thread, so the database pointer and its opened
 * flag need no lock. Logging calls put the current time and their arguments into the task, so a
 * record carries the moment of the call, not of the write. Dependency checks take the same route,
 * except that with checksWaitForNextFrame they are held under a mutex until BeginFrame posts them.
 */
#include "platform/analytics/Analytics.h"

#include <chrono>

#include "platform/engine/Engine.h"

namespace analytics {
namespace {

int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Analytics& Analytics::Current() { return engine::Engine::current().Service<Analytics>(); }

Analytics::Analytics(engine::Engine& engine) : Analytics(engine.options().dataFolder, engine.options().headless) {}

Analytics::Analytics(const std::filesystem::path& dataFolder) : Analytics(dataFolder, false) {}

Analytics::Analytics(const std::filesystem::path& dataFolder, bool checksWaitForNextFrame)
    : file(dataFolder / fileName), checksWaitForNextFrame(checksWaitForNextFrame) {}

Analytics::~Analytics() = default;

void Analytics::CheckAndFixDependenciesAsync(DependencyCallback onComplete) {
  std::lock_guard lock(checksMutex);
  // The simulated status is copied when the check is asked for, so a later change leaves this
  // check alone. The database is opened even when a simulated status replaces the finding.
  auto check = [this, simulated = simulatedStatus, onComplete = std::move(onComplete)] {
    const DependencyStatus found = Database() ? DependencyStatus::Available : DependencyStatus::UnavailableStorage;
    onComplete(simulated.value_or(found));
  };
  if (checksWaitForNextFrame) {
    heldChecks.push_back(std::move(check));
  } else {
    worker.Post(std::move(check));
  }
}

void Analytics::BeginFrame() {
  std::vector<std::function<void()>> due;
  {
    // Only the swap is locked: a callback may ask for another check, which takes this mutex, and
    // Flush below waits for that callback. The new check is held for the next frame.
    std::lock_guard lock(checksMutex);
    due.swap(heldChecks);
  }
  if (due.empty()) return;
  for (auto& check : due) worker.Post(std::move(check));
  worker.Flush();
}

void Analytics::SimulateDependencyStatus(std::optional<DependencyStatus> status) {
  std::lock_guard lock(checksMutex);
  simulatedStatus = status;
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  // Tested at the call and not in the task, so what was logged while collection was on is still
  // recorded if it is turned off before the worker gets there.
  if (!collectionEnabled) return;
  worker.Post([this, time = NowMilliseconds(), name, value] {
    if (EventDatabase* db = Database()) db->AddUserProperty(time, name, value);
  });
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) {
  LogEvent(name, {Parameter{parameterName, parameterValue}});
}

void Analytics::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
  if (!collectionEnabled) return;
  worker.Post([this, time = NowMilliseconds(), name, parameters = std::move(parameters)] {
    if (EventDatabase* db = Database()) db->AddEvent(time, name, parameters);
  });
}

void Analytics::Flush() { worker.Flush(); }

EventDatabase* Analytics::Database() {
  // The flag records the attempt, not its success: after a failed open later calls return null
  // without trying again.
  if (!databaseOpened) {
    databaseOpened = true;
    database = EventDatabase::Open(file);
  }
  return database.get();
}

}  // namespace analytics
