#ifdef FPS_HAS_FRONTEND
// The rewarded video on the real renderer, over the shipped main menu: it covers the whole
// window with the house video, its countdown, close button and progress bar, asks before an
// early close, and leaves the menu behind it untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/VideoOverlay.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/TestEngine.h"

namespace {

using Phase = ads::VideoPlayer::Phase;

class RewardedVideoOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("rewarded video test", 1280, 720, false));
    // A player watches: nothing decides for them.
    sdk().SimulateOutcome(std::nullopt);
    engine->scenes().LoadSceneNow("MainMenu", engine.world());
    engine.Frames(6, 0.5f);  // the SDK initialises and the first video loads (long frames: drawing is slow)
  }

  ads::MobileAds& sdk() { return engine->Service<ads::MobileAds>(); }
  void Tap(const std::string& path) {
    engine::GameObject* object = engine.world().FindByPath(path);
    ASSERT_NE(object, nullptr) << path;
    const engine::Vector2 centre = engine::RectTransform::RectOf(*object).Center();
    auto& events = engine->Service<engine::EventSystem>();
    events.PointerDown(0, centre);
    events.PointerUp(0, centre);
    engine.Frames(1);
  }
  render::PixelImage Frame() { return frontEnd->renderer()->ReadFrame(); }
  // Pixels of a rect (reference pixels, window pixels at 1280 × 720) close to a colour.
  static int Near(const render::PixelImage& image, const engine::Rect& rect, std::array<int, 3> colour) {
    int count = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        const auto pixel = image.At(x, y);
        count += std::abs(pixel[0] - colour[0]) + std::abs(pixel[1] - colour[1]) + std::abs(pixel[2] - colour[2]) < 40;
      }
    }
    return count;
  }

  render::VirtualDisplay display;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

// The menu's video button, its green, and the close button's place.
const engine::Rect videoButton{500, 560, 280, 20};
constexpr std::array<int, 3> buttonGreen{0x3C, 0x8D, 0x4F};
constexpr std::array<int, 3> white{255, 255, 255};

}  // namespace

TEST_F(RewardedVideoOnScreenTest, TheVideoCoversTheMenuWithItsControlsAndGivesItBackWhenClosed) {
  const int green = Near(Frame(), videoButton, buttonGreen);
  EXPECT_GT(green, 4000) << "the menu's video button shows before the video";
  Tap("Canvas/MainPanel/RewardVideoButton");
  ASSERT_EQ(sdk().Player().phase(), Phase::Playing);
  engine.Frames(2, 0.5f);
  render::PixelImage shown = Frame();
  EXPECT_EQ(Near(shown, videoButton, buttonGreen), 0) << "nothing of the menu shows through the video";
  const engine::Rect closeButton = render::VideoOverlay::CloseButton();
  EXPECT_GT(Near(shown, closeButton, white), 50) << "the close button's cross";
  EXPECT_GT(Near(shown, engine::Rect{16, 20, 56, 34}, {0xF2, 0xC1, 0x4E}), 1000) << "the Ad badge";

  // A click on the close button goes to the video, not to the game; its release passes on.
  // Closing early asks first; resumed, the video plays on to its end.
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event click{};
    click.type = type;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = static_cast<Sint32>(closeButton.x + 40);
    click.button.y = static_cast<Sint32>(closeButton.y + 40);
    ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
  }
  std::vector<Uint32> passed;
  frontEnd->Poll([&passed](const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) passed.push_back(event.type);
  });
  EXPECT_EQ(passed, std::vector<Uint32>{SDL_MOUSEBUTTONUP});
  ASSERT_EQ(sdk().Player().phase(), Phase::ConfirmingClose);
  engine.Frames(1);
  EXPECT_GT(Near(Frame(), render::VideoOverlay::ResumeButton(), {0x3C, 0x8D, 0x4F}), 10000) << "the question's resume button";
  render::VideoOverlay::Tap(sdk().Player(), {700, 430});
  engine.Frames(16, 0.5f);
  ASSERT_EQ(sdk().Player().phase(), Phase::Ended);
  render::VideoOverlay::Tap(sdk().Player(), {closeButton.x + 40, closeButton.y + 40});
  engine.Frames(2);
  EXPECT_EQ(Near(Frame(), videoButton, buttonGreen), green) << "the menu is back as it was";
  EXPECT_EQ(engine.world().FindByPath("Canvas/MainPanel/CashText")->GetComponentInChildren<engine::Text>(true)->text,
            "100");
}
#endif
