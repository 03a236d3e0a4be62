/*
 * Checks the overlay that shows a playing video over the window and turns taps, keys and window
 * events into player actions. The fixture starts a short video whose callbacks append to a list,
 * so a test can see both the phase reached and which callbacks ran, in order. Tap works in
 * reference coordinates, while TakeEvent gets window pixels with the window's size and converts
 * them. An idle player makes the overlay draw nothing and take no events.
 */
#ifdef FPS_HAS_FRONTEND
#include "platform/render/VideoOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/VideoPlayer.h"
#include "platform/engine/ui/Rect.h"

using engine::Rect;
using engine::Vector2;
using Phase = ads::VideoPlayer::Phase;

namespace {

// Vertices per quad; QuadAt reads the first as the top-left corner and the third as the
// bottom-right one.
constexpr size_t quad = 6;

// A four-second video of one orange box in the middle of the frame.
std::shared_ptr<const ads::VideoCreative> Video() {
  auto video = std::make_shared<ads::VideoCreative>();
  video->lengthSeconds = 4.0;
  // Top and bottom share a colour, so the background has no gradient.
  video->backgroundTop = video->backgroundBottom = engine::Color{0.1f, 0.2f, 0.3f, 1.0f};
  ads::VideoElement box;
  box.size = Vector2(200.0f, 100.0f);
  box.color = engine::Color{1.0f, 0.5f, 0.0f, 1.0f};
  // A single default keyframe holds the box still, unscaled in the middle of the frame, which the
  // position check relies on.
  box.keys.push_back(ads::Keyframe{});
  video->elements.push_back(box);
  return video;
}

Vector2 Middle(const Rect& rect) { return Vector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f); }

// Events share their storage in a union, and the type tells which member is valid. The braces
// clear the fields that are not set here.
SDL_Event MouseButton(Uint32 type, Vector2 at) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = static_cast<Sint32>(at.x);
  event.button.y = static_cast<Sint32>(at.y);
  return event;
}

SDL_Event Key(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  return event;
}

class VideoOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(render::regularFontFile))
      GTEST_SKIP() << render::regularFontFile << " is not installed";
    // The first callback runs when the video reaches its end, the second when it is closed. If
    // Play refuses, the fatal assertion keeps the test body from running.
    ASSERT_TRUE(player.Play(Video(), [this] { calls.push_back("completed"); }, [this] { calls.push_back("closed"); }));
  }
  Rect QuadAt(size_t index) const {
    const render::UiVertex& topLeft = vertices[index * quad];
    const render::UiVertex& bottomRight = vertices[index * quad + 2];
    return Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }

  render::UiResources resources{render::regularFontFile, render::boldFontFile};
  render::VideoOverlay overlay{resources};
  std::vector<render::UiVertex> vertices;
  ads::VideoPlayer player;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(VideoOverlayTest, TheVideoCoversTheWholeWindowWithItsFrameScaledIntoTheMiddle) {
  // This player was never started, unlike the fixture's, so nothing may be drawn for it.
  ads::VideoPlayer idle;
  EXPECT_FALSE(overlay.Collect(idle, {1280, 720}, vertices));
  EXPECT_TRUE(vertices.empty());

  // Twice as wide as the frame's aspect: bars of 400 pixels left and right.
  EXPECT_TRUE(overlay.Collect(player, {1440, 360}, vertices)) << "nothing behind the video needs drawing";
  EXPECT_EQ(QuadAt(0), (Rect{400, 0, 640, 360})) << "the video's frame";
  // The height of 360 is half the reference 720, so the 200 × 100 box becomes 100 × 50. The
  // frame's centre is at x = 400 + 320 = 720, which puts the box's left edge at 670.
  EXPECT_EQ(QuadAt(1), (Rect{400 + 270, 180 - 25, 100, 50})) << "its box, centred";
  // The first vertex of the second quad, the box: its green of 0.5 becomes 128.
  EXPECT_EQ(vertices[quad].g, 128);
  EXPECT_GT(vertices.size(), 10 * quad) << "the controls come over the video";
}

TEST_F(VideoOverlayTest, TapsAndTheBackKeyWorkTheCloseButtonAndTheQuestionItAsks) {
  struct Step {
    const char* what;
    std::function<void()> act;
    Phase then;
  };
  const Vector2 closeButton = Middle(render::VideoOverlay::CloseButton());
  // The steps run on one player, and each starts from the phase the one before it left, so their
  // order cannot be changed freely. Back opens the question and, pressed again, resumes. Advancing
  // by 4.0 plays the full length, and after that the close button closes without asking.
  const std::vector<Step> steps = {
      {"a tap on the video", [&] { render::VideoOverlay::Tap(player, {640, 360}); }, Phase::Playing},
      {"the close button", [&] { render::VideoOverlay::Tap(player, closeButton); }, Phase::ConfirmingClose},
      {"resume", [&] { render::VideoOverlay::Tap(player, Middle(render::VideoOverlay::ResumeButton())); },
       Phase::Playing},
      {"back", [&] { render::VideoOverlay::Back(player); }, Phase::ConfirmingClose},
      {"back again", [&] { render::VideoOverlay::Back(player); }, Phase::Playing},
      {"to the end", [&] { player.Advance(4.0); }, Phase::Ended},
      {"the close button after the end", [&] { render::VideoOverlay::Tap(player, closeButton); }, Phase::Idle},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(player.phase(), step.then);
  }
  // One entry of each kind: opening the question and resuming ran no callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"completed", "closed"}));

  // Idle again after the close, the player accepts a new video. No completion callback is given,
  // as this run is closed before its end through the question's confirm button.
  ASSERT_TRUE(player.Play(Video(), nullptr, [this] { calls.push_back("closed early"); }));
  render::VideoOverlay::Tap(player, closeButton);
  render::VideoOverlay::Tap(player, Middle(render::VideoOverlay::ConfirmCloseButton()));
  EXPECT_EQ(player.phase(), Phase::Idle);
  EXPECT_EQ(calls.back(), "closed early");
}

TEST_F(VideoOverlayTest, WhileOnScreenTheVideoTakesPressesAndKeysButLetsReleasesPass) {
  // A window twice the reference size: the close button lies at twice its reference place.
  const Vector2 window{2560, 1440};
  const Vector2 closeButton = Middle(render::VideoOverlay::CloseButton()) * 2.0f;
  SDL_Event windowEvent{};
  windowEvent.type = SDL_WINDOWEVENT;
  // The flag is the expected result of TakeEvent. Releases pass, so a key or button held when the
  // video began can still be let go underneath, while a key press is taken even if it does nothing
  // to the video.
  const std::vector<std::pair<SDL_Event, bool>> passing = {
      {MouseButton(SDL_MOUSEBUTTONUP, closeButton), false},
      {Key(SDL_KEYUP, SDL_SCANCODE_W), false},
      {windowEvent, false},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_W), true},
  };
  for (const auto& [event, taken] : passing) EXPECT_EQ(render::VideoOverlay::TakeEvent(event, window, player), taken);
  EXPECT_EQ(player.phase(), Phase::Playing);

  // Scaled down by two, the press lands on the close button in reference coordinates. Had the
  // window pixels been used as they are, it would miss and the phase would stay Playing.
  EXPECT_TRUE(render::VideoOverlay::TakeEvent(MouseButton(SDL_MOUSEBUTTONDOWN, closeButton), window, player));
  EXPECT_EQ(player.phase(), Phase::ConfirmingClose);
  // The platform's back key acts as Back does: with the question open, it resumes the video.
  EXPECT_TRUE(render::VideoOverlay::TakeEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), window, player));
  EXPECT_EQ(player.phase(), Phase::Playing);

  ads::VideoPlayer idle;
  // With no video on screen, the same press passes through to whatever lies underneath.
  EXPECT_FALSE(render::VideoOverlay::TakeEvent(MouseButton(SDL_MOUSEBUTTONDOWN, closeButton), window, idle));
  EXPECT_FALSE(render::VideoOverlay::TakeEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), window, idle));
}
#endif
