/*
 * Checks the simulated screen's static size and density: the values each new run starts with, and
 * the limits put on bad input.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/screen.h"
#include "framework/testing/framework_host.h"

namespace {

TEST(ScreenTest, StartsAsAPortraitPhoneScreenInEveryRun) {
  {
    Kestrin::FrameworkHost run;
    eng::Screen::SetSize(1920, 1080);
    eng::Screen::SetDpi(440);
    EXPECT_FALSE(eng::Screen::IsPortrait());
  }
  Kestrin::FrameworkHost host;
  EXPECT_EQ(eng::Screen::Width(), 720);
  EXPECT_EQ(eng::Screen::Height(), 1280);
  // 720 / 1280 is 0.5625, width over height.
  EXPECT_FLOAT_EQ(eng::Screen::Aspect(), 0.5625f);
  EXPECT_TRUE(eng::Screen::IsPortrait());
  EXPECT_FLOAT_EQ(eng::Screen::Dpi(), 0.0f);
}

TEST(ScreenTest, NonsenseSizesAndDpiAreKeptSane) {
  Kestrin::FrameworkHost host;
  struct Case {
    int width, height, keptWidth, keptHeight;
  };
  // Each side is raised to at least 1 on its own, so -5 by 600 becomes 1 by 600.
  for (const Case& c : {Case{1080, 2340, 1080, 2340}, Case{0, 0, 1, 1}, Case{-5, 600, 1, 600}}) {
    eng::Screen::SetSize(c.width, c.height);
    EXPECT_EQ(eng::Screen::Width(), c.keptWidth);
    EXPECT_EQ(eng::Screen::Height(), c.keptHeight);
  }
  for (float bad : {-10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // A valid value goes in first, so reading zero proves that the bad one reset it.
    eng::Screen::SetDpi(326);
    eng::Screen::SetDpi(bad);
    EXPECT_FLOAT_EQ(eng::Screen::Dpi(), 0.0f);
  }
}

}  // namespace
