#ifdef FPS_HAS_FRONTEND
// The real program in a window on a (private) display: the screenshot mode players and
// designers use to check what the menu looks like.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/VirtualDisplay.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

TEST(Screenshot, PlayModeWritesTheLastFrameAsAPngAndQuits) {
  render::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
  testing_support::TempFolder folder;
  const std::filesystem::path shot = folder.path() / "menu.png";
  std::string output;
  ASSERT_EQ(testing_support::RunFps("--frames 20 --screenshot " + shot.string() + " --data-dir " +
                                        (folder.path() / "data").string(),
                                    output),
            0)
      << output;
  std::ifstream file(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_GT(bytes.size(), 10'000u) << "a menu with text and buttons does not compress to a flat image";
}
#endif
