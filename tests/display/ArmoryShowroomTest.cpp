#ifdef FPS_HAS_FRONTEND
// The shipped main menu's armory on the real renderer: the chosen gun's model turns in the
// space between the gun list and the stats, whole and in view at every angle.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/VirtualDisplay.h"
#include "tests/support/TestEngine.h"

namespace {

const std::string armory = "Canvas/GunSelectionPanel/";
// Between the gun list (to x = 290) and the stats (from x = 980), under the title row and
// above the grenade row, in reference pixels (window pixels at 1280 × 720).
const engine::Rect showroom{300, 90, 670, 445};

class ArmoryShowroomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.whyUnavailable();
    frontEnd = &engine->Service<render::FrontEnd>();
    ASSERT_TRUE(frontEnd->Open("armory test", 1280, 720, false));
    engine->scenes().LoadSceneNow("MainMenu", engine.world());
    engine.Frames(1);
    Tap("Canvas/MainPanel/ArmoryButton");
  }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* object = engine.world().FindByPath(path);
    if (!object) throw std::runtime_error("no object at " + path);
    return *object;
  }
  void Tap(const std::string& path) {
    const engine::Vector2 centre = engine::RectTransform::RectOf(Object(path)).Center();
    auto& events = engine->Service<engine::EventSystem>();
    events.PointerDown(0, centre);
    events.PointerUp(0, centre);
    engine.Frames(1);
  }
  render::PixelImage Frame() {
    frontEnd->CaptureNextFrame();
    engine.Frames(1);
    return frontEnd->capturedFrame();
  }

  // Declared first: the display outlives the engine and the window on it.
  render::VirtualDisplay display;
  testing_support::TestEngine engine;
  render::FrontEnd* frontEnd = nullptr;
};

bool Inside(const engine::Rect& rect, int x, int y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

TEST_F(ArmoryShowroomTest, EachGunTurnsWithinTheSpaceBesideTheStats) {
  const char* names[] = {"Pistol", "SMG", "AssaultRifle", "BattleRifle", "Shotgun", "SniperRifle"};
  for (int gun = 0; gun < 6; ++gun) {
    Tap(armory + "Guns/Gun" + std::to_string(gun) + "Button");
    engine.RunFor(0.5f);  // the button's press tint fades
    engine::GameObject& parent = Object("GunsModelParent");
    engine::GameObject& model = Object(std::string("GunsModelParent/") + names[gun]);
    ASSERT_TRUE(model.activeInHierarchy()) << names[gun];
    parent.SetActive(false);
    const render::PixelImage empty = Frame();
    parent.SetActive(true);

    for (int angle = 0; angle < 360; angle += 30) {
      model.transform.SetLocalEulerAngles({0.0f, static_cast<float>(angle), 0.0f});
      const render::PixelImage shown = Frame();
      int within = 0, beyond = 0;
      for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
          if (shown.At(x, y) == empty.At(x, y)) continue;
          (Inside(showroom, x, y) ? within : beyond) += 1;
        }
      }
      EXPECT_GT(within, 400) << names[gun] << " at " << angle << "° is hardly seen";  // end on, the least
      EXPECT_EQ(beyond, 0) << names[gun] << " at " << angle << "° reaches out of the showroom";
    }
  }
}
#endif
