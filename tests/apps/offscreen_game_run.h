#pragma once
// A run of the game drawing into an offscreen window at a fixed size, for the screenshot tests of the
// shipped scenes.
#include <memory>

#include "engine/core/screen.h"
#include "tests/apps/game_run.h"
#include "tests/apps/offscreen_window.h"

namespace screenshot_test {

struct OffscreenGameRun {
  std::unique_ptr<road_test::GameRun> run;
  OffscreenWindow drawn;
};

/// Throws what SDL or GL report when no OpenGL 3.3 core context can be made offscreen.
inline OffscreenGameRun StartOffscreenGameRun(const eng::MemoryKeyValueStore* saved, int width, int height) {
  eng::Screen::SetSize(width, height);
  OffscreenGameRun made;
  made.run = std::make_unique<road_test::GameRun>(saved, road_test::ReadyAtOnce(), [&](eng::Engine& engine) {
    made.drawn = AddOffscreenWindow(engine, width, height);
  });
  // The start-up's own resize leaves the screen at the window's size again.
  eng::Screen::SetSize(width, height);
  return made;
}

}  // namespace screenshot_test
