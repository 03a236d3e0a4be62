/*
 * Nests two log captures to show that ending the inner one hands later lines back to the outer.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsLinesAndRestoresPreviousSink) {
  engine::LogCapture outer;
  {
    engine::LogCapture inner;
    engine::Log("inner line");
    EXPECT_TRUE(inner.Contains("inner"));
  }
  engine::Log("outer line");
  ASSERT_EQ(outer.Lines().size(), 1u);
  EXPECT_EQ(outer.Lines()[0], "outer line");
}
