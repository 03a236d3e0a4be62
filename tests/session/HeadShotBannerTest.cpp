// The shipped level's head-shot banner takes itself down: its ShownEvent starts the banner's
// headShotEffect each time it appears, so it goes one real second later, also while paused.
#include <gtest/gtest.h>

#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "tests/support/TestEngine.h"

TEST(HeadShotBanner, GoesOneRealSecondAfterEachTimeItIsShownInTheShippedLevel) {
  testing_support::TestEngine engine;
  Constants::SetMode("Desert");
  Constants::levelSelected = Constants::desertLevelSelected = 0;
  engine->scenes().LoadSceneNow("Map1", engine.world());
  engine.Frames(2);
  const engine::GameObject& banner = *engine.world().FindByPath("Canvas/HeadShotBanner");
  for (const float timeScale : {1.0f, 0.0f}) {
    engine::Time::SetTimeScale(timeScale);
    GameManager::instance->OnHeadShotCall();
    engine.Frames(54);
    EXPECT_TRUE(banner.activeSelf()) << timeScale;
    engine.Frames(12);
    EXPECT_FALSE(banner.activeSelf()) << timeScale;
  }
  engine::Time::SetTimeScale(1.0f);
}
