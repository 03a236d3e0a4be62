/*
 * Checks how a list of arguments turns into either a filled CommandLine or an error text. Both
 * tests go through Parse, and no state passes between them. The first reads the mode and fields
 * that accepted lists produce, defaults included; the second runs a table of refused lists and
 * looks for a part of the message each must give. The files and folders named in the arguments are
 * not created here.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {
// The list starts with the first option, not with the program's name. Taking a vector by value
// lets the tests write the arguments in braces.
CommandLineResult Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }
}  // namespace

TEST(CommandLine, AcceptsTheDocumentedModes) {
  // The first result shows the pattern for most of the others: the ASSERT stops the test before an
  // empty commandLine is read, and prints the parser's own error as the reason.
  const auto frames = Parse({"--headless", "--frames", "600", "--data-dir", "/tmp/d", "--seed", "7", "--json"});
  ASSERT_TRUE(frames.commandLine) << frames.error;
  EXPECT_EQ(frames.commandLine->mode, CommandLine::Mode::HeadlessFrames);
  EXPECT_EQ(frames.commandLine->frames, 600);
  EXPECT_EQ(frames.commandLine->dataFolder, "/tmp/d");
  EXPECT_EQ(frames.commandLine->seed, 7u);
  EXPECT_TRUE(frames.commandLine->json);

  EXPECT_EQ(Parse({"--validate-content"}).commandLine->mode, CommandLine::Mode::ValidateContent);
  EXPECT_EQ(Parse({"--bake-navigation", "--content-dir", "mod"}).commandLine->mode, CommandLine::Mode::BakeNavigation);
  // Without --headless, a frame count together with a screenshot is still the Play mode, in a
  // window that is 1280 wide unless --window-size says otherwise.
  const auto shot = Parse({"--frames", "30", "--screenshot", "menu.png"});
  ASSERT_TRUE(shot.commandLine) << shot.error;
  EXPECT_EQ(shot.commandLine->mode, CommandLine::Mode::Play);
  EXPECT_EQ(shot.commandLine->screenshotFile, "menu.png");
  EXPECT_EQ(shot.commandLine->windowWidth, 1280);
  const auto wide = Parse({"--frames", "30", "--screenshot", "menu.png", "--window-size", "2400x1080"});
  ASSERT_TRUE(wide.commandLine) << wide.error;
  EXPECT_EQ(wide.commandLine->windowWidth, 2400);
  EXPECT_EQ(wide.commandLine->windowHeight, 1080);
  const auto script = Parse({"--headless", "--script", "menu.txt"});
  ASSERT_TRUE(script.commandLine) << script.error;
  EXPECT_EQ(script.commandLine->mode, CommandLine::Mode::Script);
  EXPECT_TRUE(script.commandLine->headless);
  // The mode is Script with or without a window; only the `headless` flag tells the two apart.
  const auto windowedScript = Parse({"--script", "menu.txt", "--content-dir", "mod"});
  ASSERT_TRUE(windowedScript.commandLine) << windowedScript.error;
  EXPECT_EQ(windowedScript.commandLine->mode, CommandLine::Mode::Script);
  EXPECT_FALSE(windowedScript.commandLine->headless);
  EXPECT_EQ(windowedScript.commandLine->contentFolder, "mod");
  // --data-dir before the word prefs, after it, or after its action.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"prefs", "--data-dir", "/tmp/d", "set", "TotalCash", "int", "5"},
        std::vector<std::string>{"--data-dir", "/tmp/d", "prefs", "set", "TotalCash", "int", "5"},
        std::vector<std::string>{"prefs", "set", "TotalCash", "int", "5", "--data-dir", "/tmp/d"}}) {
    const auto prefs = Parse(arguments);
    ASSERT_TRUE(prefs.commandLine) << prefs.error;
    EXPECT_EQ(prefs.commandLine->mode, CommandLine::Mode::Prefs);
    EXPECT_EQ(prefs.commandLine->dataFolder, "/tmp/d");
    // The word prefs, the option and its folder are all taken out, and what remains keeps its
    // order. The three spellings therefore end in the same four words.
    EXPECT_EQ(prefs.commandLine->prefsCommand, (std::vector<std::string>{"set", "TotalCash", "int", "5"}));
  }
  // Only the first "prefs" is the command word; the second is the key to read and must stay in the
  // list.
  EXPECT_EQ(Parse({"prefs", "get", "prefs"}).commandLine->prefsCommand, (std::vector<std::string>{"get", "prefs"}));
  // The value's type is checked while parsing, so a bad one is refused before a store is involved.
  EXPECT_NE(Parse({"prefs", "set", "K", "bool", "1"}).error.find("unknown type \"bool\"; accepted: int, float, text"),
            std::string::npos);
  const auto ads = Parse({"--headless", "--script", "menu.txt", "--ads", "fail"});
  ASSERT_TRUE(ads.commandLine) << ads.error;
  EXPECT_EQ(ads.commandLine->adsOutcome, ads::AdsOutcome::Fail);
  // No arguments at all is a valid command line: it plays from the main menu, with a data folder
  // filled in by default.
  const auto play = Parse({});
  EXPECT_EQ(play.commandLine->mode, CommandLine::Mode::Play);
  EXPECT_FALSE(play.commandLine->dataFolder.empty());
  EXPECT_EQ(play.commandLine->startScene, "MainMenu");
  // Level and count are separate: this asks for two levels beginning with the City's third.
  const auto autoplay = Parse({"--headless", "--autoplay", "--campaign", "City", "--level", "3", "--levels", "2"});
  ASSERT_TRUE(autoplay.commandLine) << autoplay.error;
  EXPECT_EQ(autoplay.commandLine->mode, CommandLine::Mode::Autoplay);
  EXPECT_EQ(autoplay.commandLine->autoplayCampaign, "City");
  EXPECT_EQ(autoplay.commandLine->autoplayLevel, 3);
  EXPECT_EQ(autoplay.commandLine->autoplayLevels, 2);
  const auto range = Parse({"--headless", "--frames", "60", "--scene", "TestRange"});
  ASSERT_TRUE(range.commandLine) << range.error;
  EXPECT_EQ(range.commandLine->startScene, "TestRange");
}

// A refusal has two halves, no commandLine and a message that names the option, and each case is
// held to both.
TEST(CommandLine, RefusesBadValuesNamingTheOptionAndWhatItAccepts) {
  // Several values sit just past a limit: 0 frames where 1 is the least, level 9 of 8, 17 levels
  // where 16 is the most, and seed 4294967296, which is 2 to the power 32 and one more than 32
  // bits hold. Others are options that are fine alone but refused together, or an option left
  // without its value at the end of the list. "desert" shows that campaign names are matched by
  // case.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--headless", "--frames", "ten"}, "--frames needs a whole number of frames from 1 to 100000000"},
      {{"--headless", "--frames", "0"}, "--frames needs"},
      {{"--headless", "--frames", "-5"}, "--frames needs"},
      {{"--headless", "--frames"}, "--frames needs"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--frames", "5"}, "--frames goes with --headless, or with --screenshot FILE"},
      {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
      {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "--screenshot needs the window"},
      {{"--script", "a.txt", "--frames", "2", "--screenshot", "a.png"}, "--frames and --script do not go together"},
      {{"--script", "a.txt", "--screenshot", "a.png"}, "a script takes its pictures with its screenshot command"},
      {{"--content-dir"}, "--content-dir needs a folder"},
      {{"--window-size", "2400"}, "--window-size needs WIDTHxHEIGHT"},
      {{"--window-size", "20x1080"}, "--window-size needs WIDTHxHEIGHT"},
      {{"--headless", "--frames", "5", "--script", "a.txt"}, "--frames and --script do not go together"},
      {{"--headless", "--frames", "5", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--scene", "../../saves/x"}, "--scene needs a scene name of letters, digits, '_' or '-'"},
      {{"--scene"}, "--scene needs a scene name"},
      {{"--validate-content", "--headless", "--frames", "1"}, "--validate-content runs alone"},
      {{"--bake-navigation", "--validate-content"}, "--bake-navigation runs alone"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\"; accepted:"},
      {{"--headless", "--frames", "5", "--ads", "skip"}, "--ads needs watch, close or fail, got \"skip\""},
      {{"--headless", "--frames", "5", "--ads"}, "--ads needs watch, close or fail"},
      {{"--ads", "watch"}, "--ads goes with --headless"},
      {{"--headless", "--autoplay", "--campaign", "desert"}, "--campaign needs Desert or City, got \"desert\""},
      {{"--headless", "--autoplay", "--level", "9"}, "--level needs a level number from 1 to 8, got \"9\""},
      {{"--headless", "--autoplay", "--level", "0"}, "--level needs a level number from 1 to 8"},
      {{"--headless", "--autoplay", "--levels", "17"}, "--levels needs a number of levels from 1 to 16"},
      {{"--headless", "--frames", "5", "--level", "2"}, "--campaign, --level and --levels go with --autoplay"},
      {{"--autoplay"}, "--autoplay goes with --headless"},
      {{"--headless", "--autoplay", "--frames", "5"}, "--autoplay runs alone"},
  };
  for (const auto& [arguments, expected] : cases) {
    const auto result = Parse(arguments);
    // The arguments are not printed, so the expected text is what identifies a case that was
    // wrongly accepted.
    EXPECT_FALSE(result.commandLine) << expected;
    // The text may stand anywhere in the message, so a row can give just its start, as "--frames
    // needs" does after the first row has spelt out the range.
    EXPECT_NE(result.error.find(expected), std::string::npos) << result.error;
  }
}
