/*
 * Gives components access to the running engine's options and quit request, and opens web links in
 * the system's browser. OpenURL first passes the address through IsWebAddress, then either logs it
 * in a headless run or starts a separate process with it.
 */
#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace engine {

std::filesystem::path Application::persistentDataPath() {
  const std::filesystem::path& folder = Engine::current().options().dataFolder;
  std::error_code error;
  // With an error_code, a failure to create the folder does not throw, and the path is returned
  // either way.
  std::filesystem::create_directories(folder, error);
  return folder;
}

void Application::Quit() { Engine::current().RequestQuit(); }

bool Application::isHeadless() { return Engine::current().options().headless; }

bool IsWebAddress(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t hostStart = 0;
  if (lower.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else if (lower.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  // Rejects spaces too. As unsigned, bytes above 0x7f pass instead of counting as negative.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (isHeadless()) {
    Log("open link: " + url);
    return true;
  }
  // Started directly, with the address as one argument: no shell ever reads it.
  pid_t child = 0;
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
    Log("could not open " + url + ": xdg-open is not available");
    return false;
  }
  // The opener hands over to the browser and exits quickly; reap it so no zombie stays.
  waitpid(child, nullptr, WNOHANG);
  return true;
}

}  // namespace engine
