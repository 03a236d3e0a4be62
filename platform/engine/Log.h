#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: plain text lines, no levels. Goes to standard error unless a
// sink is installed (tests capture lines; the JSON mode wraps them).
void Log(std::string_view line);

using LogSink = std::function<void(const std::string&)>;

// Replaces the current sink for its lifetime and restores the previous one after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines; }
  bool Contains(std::string_view fragment) const;

 private:
  std::vector<std::string> lines;
  LogSink previous;
};

// Installs a sink for the whole process (the command line's --json mode).
void SetLogSink(LogSink sink);

}  // namespace engine
