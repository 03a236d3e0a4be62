/*
 * Checks the application's dealings with the outside: which addresses count as web links, what
 * opening one does without a display, and when a quit takes hold.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/support/TestEngine.h"

TEST(Application, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // The scheme may be in capitals, but a host must follow it, and blanks, line breaks or a leading
  // dash spoil the address.
  const Case cases[] = {
      {"https://example.com/game", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"-https://example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::IsWebAddress(c.url), c.accepted) << c.url;
}

TEST(Application, HeadlessRunsLogTheLinkInsteadOfOpeningIt) {
  testing_support::TestEngine engine;
  engine::LogCapture log;
  EXPECT_TRUE(engine::Application::OpenURL("https://example.com/more-games"));
  EXPECT_FALSE(engine::Application::OpenURL("ftp://example.com"));
  EXPECT_TRUE(log.Contains("open link: https://example.com/more-games"));
  EXPECT_TRUE(log.Contains("refused to open \"ftp://example.com\""));
}

TEST(Application, QuitEndsTheLoopAtTheEndOfTheFrame) {
  testing_support::TestEngine engine;
  // Quit merely records the request; the frame that follows carries it out.
  engine::Application::Quit();
  EXPECT_FALSE(engine->Finished());
  engine.Frames(1);
  EXPECT_TRUE(engine->Finished());
}
