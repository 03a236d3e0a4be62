// Runs the real program as a player's device would, one process per run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/storage/PlayerDataFile.h"
#include "tests/support/Paths.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

using testing_support::RunFps;

// Both runs share one data folder, so the 2 expected after the second run can only come from a
// program that read back the count the first run saved. A fresh folder per run would give 1 each
// time.
TEST(HeadlessEndToEnd, EachRunCountsOneSessionInTheSaveFile) {
  testing_support::TempFolder data;
  const std::string arguments = "--headless --frames 60 --data-dir " + data.path().string();
  for (int run = 1; run <= 2; ++run) {
    std::string output;
    // Fatal, because a run that failed may leave no save file for the next lines to read.
    ASSERT_EQ(RunFps(arguments, output), 0) << output;
    PlayerDataFileRead saved = ReadPlayerDataFile(data.path() / "playerData.data");
    ASSERT_EQ(saved.outcome, PlayerDataFileRead::Outcome::Loaded) << saved.reason;
    EXPECT_EQ(saved.record.noCustomSession, run);
  }
}

TEST(HeadlessEndToEnd, ExitStatusesTellSuccessAndBadCommandLines) {
  std::string output;
  EXPECT_EQ(RunFps("--validate-content", output), 0) << output;
  // Status 2 marks a command line the program can't use, apart from the 1 that faulty content
  // gives in the next test.
  EXPECT_EQ(RunFps("--headless --frames many", output), 2);
  EXPECT_NE(output.find("--frames needs a whole number"), std::string::npos) << output;
  EXPECT_EQ(RunFps("--help", output), 0);
}

TEST(HeadlessEndToEnd, ContentDirChoosesTheContentFolder) {
  testing_support::TempFolder folder;
  namespace fs = std::filesystem;
  // The test deletes files below, so it works on a copy and leaves the shipped content whole for
  // the other tests.
  fs::copy(ContentDir(), folder.path() / "content", fs::copy_options::recursive);
  const std::string content = " --content-dir " + (folder.path() / "content").string();
  std::string output;
  // The untouched copy has to pass first; otherwise the failure after the removal could have
  // another cause.
  EXPECT_EQ(RunFps("--validate-content" + content, output), 0) << output;
  fs::remove(folder.path() / "content" / "scenes" / "Map2.json");
  EXPECT_EQ(RunFps("--validate-content" + content, output), 1) << output;
  EXPECT_NE(output.find("Map2.json: missing"), std::string::npos) << output;
  fs::remove(folder.path() / "content" / "scenes" / "MainMenu.json");
  // Map2.json is still gone here, yet the complaint looked for is about MainMenu.json, the scene
  // this run needs at its start. The data folder is given too, so that the run stays inside the
  // temporary folder.
  EXPECT_EQ(RunFps("--headless --frames 2 --data-dir " + (folder.path() / "data").string() + content, output), 1);
  EXPECT_NE(output.find("MainMenu.json: cannot be read"), std::string::npos) << output;
}

TEST(HeadlessEndToEnd, PlayWithoutADisplaySaysSoInOneLineAndPointsToTheHeadlessMode) {
  // The variables that name a display, cleared for the child and put back afterwards.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS"}) {
    // The value is copied into a string before unsetenv, which may invalidate the pointer getenv
    // returned. A variable that was not set is not recorded and so stays unset at the end.
    if (const char* value = std::getenv(variable)) saved.emplace_back(variable, value);
    unsetenv(variable);
  }
  // The display libraries the child tries keep allocations to the end (as in the display
  // tests), so a sanitizer build's leak report would add lines of its own.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  testing_support::TempFolder data;
  struct Case {
    const char* display;  // nullptr: none named
    const char* why;
  };
  // A display number no X server listens on.
  for (const Case& c : {Case{nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                        Case{":9417", "no window can be opened on DISPLAY=:9417"}}) {
    SCOPED_TRACE(c.why);
    // The case without a display has to come first: nothing clears DISPLAY between the cases, so
    // the second one's value would still be there.
    if (c.display) setenv("DISPLAY", c.display, 1);
    std::string output;
    const int status = RunFps("--data-dir " + data.path().string(), output);
    // Only EXPECT checks are used in this loop. A failing ASSERT would leave the function before
    // the environment is put back, and later tests in this process would run without it.
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find(c.why), std::string::npos) << output;
    EXPECT_NE(output.find("run it headless instead, e.g. fps --headless --frames 600"), std::string::npos) << output;
    // One newline in the whole output means the message is a single line with nothing printed
    // around it.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  // Both are cleared before the restore, so a variable that was absent at the start ends absent
  // instead of keeping the test's value.
  unsetenv("DISPLAY");
  unsetenv("ASAN_OPTIONS");
  for (const auto& [variable, value] : saved) setenv(variable.c_str(), value.c_str(), 1);
}

TEST(HeadlessEndToEnd, AStoreThatCannotBeWrittenIsStillReadAndNothingClaimsToStoreInIt) {
  testing_support::TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  const std::string dataOption = " --data-dir " + data.string();
  std::string output;
  // Stores the 700 while the folder is still writable; every later step measures against this
  // value.
  ASSERT_EQ(RunFps("prefs set TotalCash int 700" + dataOption, output), 0) << output;
  const std::filesystem::path script = folder.path() / "cash.txt";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before a program reads it.
  std::ofstream(script) << "frames 1\nexpect text Canvas/MainPanel/CashText \"700\"\n";
  namespace fs = std::filesystem;
  // Readable by everyone, writable by its owner only; root writes anywhere, so the program
  // then runs as the unprivileged user "nobody".
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  // Taking the write permission from the folder stops files from being created in it, while
  // reading and entering it still work.
  fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string launcher;
  if (geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    // Passed to RunFps for the runs that must meet the write protection. It stays empty for an
    // ordinary user, whom the permissions already bind.
    launcher = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups";
  }

  EXPECT_EQ(RunFps("prefs get TotalCash" + dataOption, output, launcher), 0) << output;
  EXPECT_NE(output.find("TotalCash int 700"), std::string::npos) << output;
  EXPECT_NE(output.find("changes will not be kept"), std::string::npos) << output;
  // Reading succeeds with a warning, but a set that can't be kept must fail with status 1 and not
  // report success.
  EXPECT_EQ(RunFps("prefs set TotalCash int 5" + dataOption, output, launcher), 1) << output;
  EXPECT_NE(output.find("the value was not stored"), std::string::npos) << output;
  // The script expects the text 700 on the menu, so the game too has to read the protected store,
  // and the refused 5 must not show.
  EXPECT_EQ(RunFps("--headless --script " + script.string() + dataOption, output, launcher), 0) << output;
  // The owner needs the write permission back to delete what is in the folder when the test ends.
  fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(RunFps("prefs get TotalCash" + dataOption, output), 0) << output;
  EXPECT_NE(output.find("TotalCash int 700"), std::string::npos) << output;

  // --data-dir naming a file: nothing can be stored there either.
  EXPECT_EQ(RunFps("prefs set TotalCash int 5 --data-dir " + script.string(), output), 1) << output;
}
