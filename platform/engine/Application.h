#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What the running application offers its components.
class Application {
 public:
  // The player's data folder (preference store, save file); created on first use.
  static std::filesystem::path persistentDataPath();
  // Ends the application at the end of this frame, after every OnApplicationQuit.
  static void Quit();
  // Opens an http or https address in the system's browser (headless: logs it). Anything
  // else is refused, and the address is never passed through a shell.
  static bool OpenURL(const std::string& url);
  static bool isHeadless();
};

// True for an absolute http:// or https:// address with a host and no control characters.
bool IsWebAddress(const std::string& url);

}  // namespace engine
