/*
 * Tests the reading of the ad network's configuration and of the video files it names, and the
 * posing of a video's elements over time. The small helpers build JSON text around the part under
 * test and write it to a temporary folder, so a case can break one field and keep the rest valid.
 * Bad files must be refused with a message that names the file and the field. An SDK built without
 * a usable file must pass the reason on to every load that the test tries.
 */
#include "platform/ads/NetworkConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/ConfigObject.h"
#include "platform/ads/MobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// Creates the folders on the way to the file. Binary mode keeps line ends as given, and the
// unnamed stream closes at the end of the statement, so the text is on disk before anything reads
// it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A video the reader accepts, used where the network file is at fault, so that the error cannot
// come from the video.
constexpr char goodVideo[] = R"({"lengthSeconds": 3, "backgroundTop": "#000000", "elements": [
  {"text": "HI", "fontSize": 30, "keys": [{"at": 0}]}]})";

// The path is put into the JSON as it is, so it must hold no quotes or backslashes. It is relative
// to the folder of the network file: "videos/v.json" is found beside network.json.
std::string NetworkNaming(const std::string& video) {
  return R"({"initializationDelaySeconds": 1, "loadDelaySeconds": 1, "fillRate": 0.5,
             "adUnits": {"unit": {"video": ")" + video + R"("}}})";
}

// Wraps one or more elements, separated by commas, in a video of 3 s. That length is also the
// upper limit for a key's "at".
std::string VideoWith(const std::string& element) {
  return R"({"lengthSeconds": 3, "backgroundTop": "#000000", "elements": [)" + element + "]}";
}

}  // namespace

TEST(NetworkConfig, TheShippedNetworkAndItsVideosRead) {
  const ads::NetworkConfig config = ads::ReadNetworkConfig(ContentDir() / ads::MobileAds::configFile);
  // Without this an empty network would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(config.adUnits.empty());
  for (const auto& [id, video] : config.adUnits) {
    SCOPED_TRACE(id);
    EXPECT_GE(video->lengthSeconds, 5.0) << "a rewarded video people believe in lasts more than a blink";
    EXPECT_FALSE(video->elements.empty());
  }
}

TEST(NetworkConfig, AFileThatCannotBeUsedIsRefusedNamingTheFileAndTheField) {
  struct Case {
    std::string network;
    std::string video;  // written as videos/v.json
    std::string message;
  };
  const std::string good = NetworkNaming("videos/v.json");
  // The first eight cases break the network file or what it points to, the others the video. Where
  // a file has more than one fault, the case also fixes which is reported: with "fillRate" 1.5 and
  // no ad units, the rate comes first; with "fillrate" misspelt, the unknown name is reported and
  // not the missing one.
  const std::vector<Case> cases = {
      {"{not json", goodVideo, "network.json: not JSON"},
      {"[1, 2]", goodVideo, "network.json: must hold one JSON object"},
      {R"({"loadDelaySeconds": 1, "fillRate": 1, "adUnits": {"u": {"video": "videos/v.json"}}})", goodVideo,
       R"(network.json: "initializationDelaySeconds" is missing)"},
      {R"({"initializationDelaySeconds": 1, "loadDelaySeconds": 1, "fillRate": 1.5, "adUnits": {}})", goodVideo,
       R"(network.json: "fillRate" must be a number from 0 to 1, found 1.5)"},
      {R"({"initializationDelaySeconds": 1, "loadDelaySeconds": "soon", "fillRate": 1, "adUnits": {}})", goodVideo,
       R"("loadDelaySeconds" must be a number from 0 to 60, found "soon")"},
      {R"({"initializationDelaySeconds": 1, "loadDelaySeconds": 1, "fillrate": 1, "adUnits": {}})", goodVideo,
       R"(network.json: "fillrate" is not a field here; accepted: "initializationDelaySeconds")"},
      {R"({"initializationDelaySeconds": 1, "loadDelaySeconds": 1, "fillRate": 1, "adUnits": {}})", goodVideo,
       R"("adUnits" must name at least one ad unit)"},
      {NetworkNaming("videos/missing.json"), goodVideo, "missing.json: cannot be read"},
      {good, R"({"lengthSeconds": 0.5, "backgroundTop": "#000000", "elements": []})",
       R"(v.json: "lengthSeconds" must be a number from 1 to 120, found 0.5)"},
      {good, VideoWith(R"({"text": "A", "sprite": "star_filled", "fontSize": 30, "keys": [{"at": 0}]})"),
       R"(v.json: "elements[0].box" or "sprite" or "text": exactly one of them)"},
      {good, VideoWith(R"({"box": [10, 10], "keys": []})"), R"("elements[0].keys" must hold at least one key)"},
      {good, VideoWith(R"({"box": [10, 10], "keys": [{"at": 2}, {"at": 1}]})"),
       R"("elements[0].keys[1].at" must not come before the key ahead of it)"},
      {good, VideoWith(R"({"box": [10, 10], "keys": [{"at": 9}]})"),
       R"("elements[0].keys[0].at" must be a number from 0 to 3, found 9)"},
      {good, VideoWith(R"({"box": [10, 10], "keys": [{"at": 0, "ease": "bounce"}]})"),
       R"("elements[0].keys[0].ease" must be one of "linear", "out", "inOut", found "bounce")"},
      {good, VideoWith(R"({"box": [10, 10], "color": "red", "keys": [{"at": 0}]})"),
       R"("elements[0].color" expected a colour)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder folder;
    Write(folder.path() / "network.json", c.network);
    Write(folder.path() / "videos" / "v.json", c.video);
    try {
      ads::ReadNetworkConfig(folder.path() / "network.json");
      // Reached only when nothing was thrown. It records a failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "the file was taken";
    } catch (const ads::ConfigError& error) {
      // The expected text is only a part of the message, so the folder is looked for separately.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(folder.path().string()), std::string::npos) << error.what();
    }
  }
}

TEST(NetworkConfig, AnSdkWithoutAUsableNetworkSaysSoOnceAndFailsEveryLoadWithTheReason) {
  TempFolder content;
  engine::LogCapture log;
  {
    // The content folder is empty, so the network file is missing. The inner block ends the
    // engine's life before the log capture and the folder go.
    engine::Engine engine(engine::EngineOptions{.dataFolder = content.path(), .contentFolder = content.path()});
    ads::MobileAds& broken = ads::MobileAds::Current();
    // Counted right after the engine is built, so the line is written at construction and does not
    // wait for Initialize or a load.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "ads: " + (content.path() / "ads/network.json").string() +
                                  ": cannot be read; no rewarded video can be loaded");
    std::string failure;
    broken.RewardedVideo().OnAdFailedToLoad.Subscribe(
        [&failure](const ads::RewardedVideoAd&, const ads::AdFailedToLoadEventArgs& args) { failure = args.message; });
    broken.Initialize(nullptr);
    broken.AdvanceClock(1.0);
    broken.RewardedVideo().LoadAd(ads::AdRequest{}, "any");
    // The failure is delivered while the clock moves, so the text may be read only after this
    // call.
    broken.AdvanceClock(2.0);
    EXPECT_EQ(failure, "The ad network is not configured: " + (content.path() / "ads/network.json").string() +
                           ": cannot be read");
  }
}

TEST(VideoCreative, ElementsMoveBetweenTheirKeysAndShowOnlyInTheirTime) {
  TempFolder folder;
  Write(folder.path() / "v.json", VideoWith(R"(
    {"box": [100, 20], "from": 1, "to": 2.5, "keys": [
      {"at": 1, "position": [0, 100], "alpha": 0, "fill": 0},
      {"at": 2, "position": [200, 100], "alpha": 1, "fill": 1},
      {"at": 2.5, "position": [200, 300], "ease": "inOut"}]},
    {"sprite": "star_filled", "size": [50, 50], "keys": [
      {"at": 0, "scale": 0}, {"at": 1, "scale": 2, "ease": "out"}]})"));
  // In these files "ease" belongs to the key being moved towards: "inOut" shapes the bar's way
  // from 2 to 2.5 s, "out" the star's from 0 to 1 s.
  const ads::VideoCreative video = ads::ReadVideoCreative(folder.path() / "v.json");
  ASSERT_EQ(video.elements.size(), 2u);
  const ads::VideoElement& bar = video.elements[0];
  // The star has no "from" or "to" and shows for the whole video. Its ease leaves the cube of the
  // remaining time still to go: at 0.5 s that is 0.125, so the scale is 2 * 0.875 = 1.75.
  const ads::VideoElement& star = video.elements[1];

  // Just outside "from" 1 and "to" 2.5 there is no pose at all; at 2.5 itself, checked below,
  // there still is one.
  EXPECT_FALSE(ads::PoseAt(bar, 0.99));
  EXPECT_FALSE(ads::PoseAt(bar, 2.51));
  // Half way between the keys at 1 and 2 s, with no ease named, so the values run evenly: x from 0
  // to 200 gives 100.
  const auto halfway = ads::PoseAt(bar, 1.5);
  ASSERT_TRUE(halfway);
  EXPECT_FLOAT_EQ(halfway->position.x, 100.0f);
  EXPECT_FLOAT_EQ(halfway->alpha, 0.5f);
  EXPECT_FLOAT_EQ(halfway->fill, 0.5f);
  // The last key leaves alpha and fill out: they stay as the key before had them.
  const auto end = ads::PoseAt(bar, 2.5);
  ASSERT_TRUE(end);
  EXPECT_FLOAT_EQ(end->position.y, 300.0f);
  EXPECT_FLOAT_EQ(end->alpha, 1.0f);
  // Half way from 2 to 2.5 s: y goes from 100 to 300, and half of that way is 200.
  EXPECT_FLOAT_EQ(ads::PoseAt(bar, 2.25)->position.y, 200.0f);  // smoothstep is half at half time

  // Ease out: most of the way in the first half; held after the last key to the video's end.
  EXPECT_FLOAT_EQ(ads::PoseAt(star, 0.5)->scale, 2.0f * (1.0f - 0.125f));
  EXPECT_FLOAT_EQ(ads::PoseAt(star, 3.0)->scale, 2.0f);
}
