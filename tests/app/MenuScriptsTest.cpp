// The designers' end-to-end checks of the real main menu, run through the script driver of
// the real program, each on a fresh data folder.
#include <gtest/gtest.h>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

namespace {

struct MenuScript {
  const char* file;
  const char* prefsBefore;  // a "prefs set" command line, or empty
};

// Parameters print as their names, not as bytes.
void PrintTo(const MenuScript& script, std::ostream* out) { *out << script.file; }

class MenuScripts : public ::testing::TestWithParam<MenuScript> {};

}  // namespace

TEST_P(MenuScripts, PassOnTheShippedMenu) {
  testing_support::TempFolder data;
  const std::string dataOption = " --data-dir " + data.path().string();
  std::string output;
  if (*GetParam().prefsBefore) {
    const std::string prefs = std::string("prefs") + dataOption + " set " + GetParam().prefsBefore;
    ASSERT_EQ(testing_support::RunFps(prefs, output), 0) << output;
  }
  const std::string script = FixturesDir().string() + "/../scripts/" + GetParam().file;
  EXPECT_EQ(testing_support::RunFps("--headless --script " + script + dataOption, output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuScripts,
                         ::testing::Values(MenuScript{"fresh_install.txt", ""},
                                           MenuScript{"armory_buy.txt", "TotalCash int 400"},
                                           MenuScript{"start_game.txt", ""}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });
