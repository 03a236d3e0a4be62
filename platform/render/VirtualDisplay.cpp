#include "platform/render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace render {
namespace {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The display number the server writes to the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd waiting{fd, POLLIN, 0};
  while (poll(&waiting, 1, 10'000) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return;
  Start(width, height);
}

void VirtualDisplay::Start(int width, int height) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem = "no display: DISPLAY is not set and Xvfb is not installed (Debian package xvfb)";
    return;
  }
  // The server picks a free display number itself and reports it through the pipe, so
  // processes starting servers side by side never race for one.
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    problem = "no display: cannot make a pipe to start Xvfb";
    return;
  }
  constexpr int reportFd = 3;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> arguments{xvfb,        "-displayfd", std::to_string(reportFd), "-screen", "0", screen,
                                     "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t parent = getpid();
  server = fork();
  if (server == 0) {
    // Only calls that are safe between fork and exec. The server goes with this process,
    // even when it dies without running its destructors.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    if (pipeEnds[1] == reportFd) {
      fcntl(reportFd, F_SETFD, 0);
    } else {
      dup2(pipeEnds[1], reportFd);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  if (server < 0) {
    server = 0;
    close(pipeEnds[0]);
    problem = "no display: " + xvfb + " cannot be started";
    return;
  }
  const std::string number = ReadDisplayNumber(pipeEnds[0]);
  close(pipeEnds[0]);
  if (number.empty()) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = 0;
    problem = "no display: " + xvfb + " started but reported no display within 10 s";
    return;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  unsetenv("DISPLAY");
}

}  // namespace render
