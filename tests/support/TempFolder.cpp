/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fps-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so `pattern` holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace testing_support
