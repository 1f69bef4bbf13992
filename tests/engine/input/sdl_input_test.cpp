/*
 * Checks SDL's static mapping functions by value, without a window or an event queue. SDL measures
 * y downwards from the top, while the results measure it upwards from the bottom, so every
 * position case involves a flip.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace {

using eng::Key;
using eng::SdlInput;
using eng::Vector2;

TEST(SdlInputMapping, PositionsLandInScreenPixelsFromTheBottomLeft) {
  struct Case {
    const char* what;
    Vector2 got, expected;
  };
  // Finger positions are fractions: 0.25 gives x = 180 and y = 1280 - 320 = 960. Window positions
  // are scaled first: 720 / 360 = 2 turns (100, 200) into (200, 400), then y = 1280 - 400 = 880. A
  // window size of 0 counts as scale 1 instead of dividing by zero.
  const Case cases[] = {
      {"finger at the top-left corner", SdlInput::FingerToScreen({0, 0}, 720, 1280), {0, 1280}},
      {"finger at the bottom-right corner", SdlInput::FingerToScreen({1, 1}, 720, 1280), {720, 0}},
      {"finger a quarter in", SdlInput::FingerToScreen({0.25f, 0.25f}, 720, 1280), {180, 960}},
      {"mouse on a plain window", SdlInput::WindowToScreen(100, 200, 720, 1280, 720, 1280), {100, 1080}},
      {"mouse on a high-DPI window", SdlInput::WindowToScreen(100, 200, 360, 640, 720, 1280), {200, 880}},
      {"mouse before the window reports its size", SdlInput::WindowToScreen(10, 20, 0, 0, 720, 1280),
       {10, 1260}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.got.x, c.expected.x);
    EXPECT_FLOAT_EQ(c.got.y, c.expected.y);
  }
}

TEST(SdlInputMapping, KeycodesMapToTheGamesKeys) {
  // SDL keycodes for printable keys are their characters.
  EXPECT_EQ(SdlInput::KeyFromSdl('\x1b'), Key::Escape);
  EXPECT_EQ(SdlInput::KeyFromSdl(' '), Key::Space);
  EXPECT_EQ(SdlInput::KeyFromSdl('\r'), Key::Return);
  EXPECT_EQ(SdlInput::KeyFromSdl('w'), Key::W);
  // A keycode without a counterpart in Key gives Unknown.
  EXPECT_EQ(SdlInput::KeyFromSdl('q'), Key::Unknown);
}

}  // namespace
