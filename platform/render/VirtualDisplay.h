#pragma once
#include <sys/types.h>

#include <string>

namespace render {

// Makes sure the process has an X display to open windows on: the one DISPLAY names, or
// else a private Xvfb server (a display in memory, drawn by Mesa's software renderer) started
// here and stopped with this object. For tests, benchmarks and screenshots on machines
// without a screen.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1280, int height = 720);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return problem.empty(); }
  // Why there is no display; empty when there is one.
  const std::string& whyUnavailable() const { return problem; }

 private:
  void Start(int width, int height);

  pid_t server = 0;
  std::string problem;
};

}  // namespace render
