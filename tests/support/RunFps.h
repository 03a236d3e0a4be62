#pragma once
#include <string>

namespace testing_support {

// Runs the built `fps` program with the given arguments (through the shell, so tests pass
// only their own fixed words) and returns its exit status; standard output and error are
// collected into `output`. A `launcher` (e.g. "setpriv ...") goes in front of the program.
int RunFps(const std::string& arguments, std::string& output, const std::string& launcher = "");

}  // namespace testing_support
