/*
 * Sends each line to one process-wide sink or, when none is set, to standard error, with a single
 * mutex guarding every use of the sink.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Built on first use, so logging works during static initialisation too.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void Log(std::string_view line) {
  // SDK threads log too, so the sink is guarded.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // The mutex is held and not recursive, so a sink must not call Log itself.
    CurrentSink()(std::string(line));
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

LogCapture::LogCapture() {
  std::lock_guard lock(SinkMutex());
  previous = CurrentSink();
  CurrentSink() = [this](const std::string& line) { lines.push_back(line); };
}

// Nested captures must end in reverse order, or a sink pointing at a dead capture is restored.
LogCapture::~LogCapture() {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = previous;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
