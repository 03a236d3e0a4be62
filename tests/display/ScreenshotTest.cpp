#ifdef FPS_HAS_FRONTEND
// The real program in a window on a (private) display: the screenshot mode and the scripts that
// players and designers use to check what the game looks like.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "platform/render/VirtualDisplay.h"
#include "tests/support/Paths.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
  }
  std::string DataOption() const { return " --data-dir " + (folder.path() / "data").string(); }

  render::VirtualDisplay display;
  testing_support::TempFolder folder;
};

}  // namespace

TEST_F(Screenshot, PlayModeWritesTheLastFrameAsAPngAndQuits) {
  for (const int frames : {1, 20}) {
    SCOPED_TRACE(frames);
    const std::filesystem::path shot = folder.path() / "menu.png";
    std::string output;
    ASSERT_EQ(testing_support::RunFps("--frames " + std::to_string(frames) + " --screenshot " + shot.string() +
                                          DataOption(),
                                      output),
              0)
        << output;
    EXPECT_NE(output.find("first frame shown"), std::string::npos) << output;
    const std::string bytes = ReadBytes(shot);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_GT(bytes.size(), 10'000u) << "a menu with text and buttons does not compress to a flat image";
  }
}

// A script in the window pictures any screen; a level that cannot be loaded is named on screen
// and the game is back at the menu.
TEST_F(Screenshot, AScriptInTheWindowPicturesScreensAndSurvivesALevelThatCannotBeLoaded) {
  namespace fs = std::filesystem;
  fs::copy(ContentDir(), folder.path() / "content", fs::copy_options::recursive);
  std::ofstream(folder.path() / "content" / "scenes" / "Map1.json")
      << R"({"objects": [{"name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})";
  const fs::path armory = folder.path() / "armory.png";
  const fs::path notice = folder.path() / "notice.png";
  const fs::path script = folder.path() / "pictures.txt";
  std::ofstream(script) << "frames 2\n"
                        << "tap Canvas/MainPanel/ArmoryButton\n"
                        << "screenshot " << armory.string() << "\n"
                        << "tap Canvas/GunSelectionPanel/BackButton\n"
                        << "tap Canvas/MainPanel/StartButton\n"
                        << "frames 10\n"
                        << "expect scene MainMenu\n"
                        << "expect active Canvas/LoadingPanel false\n"
                        << "screenshot " << notice.string() << "\n";
  std::string output;
  ASSERT_EQ(testing_support::RunFps("--script " + script.string() + " --content-dir " +
                                        (folder.path() / "content").string() + DataOption(),
                                    output),
            0)
      << output;
  EXPECT_NE(output.find("\"NoSuchComponent\": unknown component type"), std::string::npos) << output;
  EXPECT_GT(ReadBytes(armory).size(), 10'000u);

  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(notice.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1280);
  // The notice's letters, bright on its dark band across the bottom, where the menu has none.
  int lit = 0;
  for (int y = height - 90; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
      lit += p[0] > 200 && p[1] > 190 && p[2] > 170;
    }
  }
  stbi_image_free(pixels);
  EXPECT_GT(lit, 500) << "no notice at the bottom of the screen";
}
#endif
