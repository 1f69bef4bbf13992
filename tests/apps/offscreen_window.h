#pragma once
// The game's window and renderer as engine modules on an offscreen OpenGL context, at a fixed size, for the
// screenshot tests of the game's scenes.
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"

namespace screenshot_test {

struct OffscreenWindow {
  eng::SdlWindow* window = nullptr;
  eng::GlRenderer* renderer = nullptr;
};

/// Throws what SDL or GL report when no OpenGL 3.3 core context can be made offscreen.
inline OffscreenWindow AddOffscreenWindow(eng::Engine& engine, int width, int height,
                                          const eng::GlRendererOptions& rendererOptions = {}) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // before any SDL video use: only Mesa's EGL is needed
  eng::SdlWindow::Options options;
  options.title = "screenshot test";
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.offscreen = true;
  OffscreenWindow made;
  made.window = &engine.AddModule<eng::SdlWindow>(options);
  made.renderer = &engine.AddModule<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress, rendererOptions);
  return made;
}

}  // namespace screenshot_test
