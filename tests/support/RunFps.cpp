/*
 * Runs the program through a shell pipe and collects what it prints until the pipe closes.
 */
#include "tests/support/RunFps.h"

#include "tests/support/Paths.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

int RunFps(const std::string& arguments, std::string& output, const std::string& launcher) {
  output.clear();
  const std::string program = (launcher.empty() ? "" : launcher + " ") + FpsBinary().string();
  FILE* pipe = popen((program + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit status and gives -1, like a pipe that could not be
  // opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
