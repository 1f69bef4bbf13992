#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/screen.h"

namespace eng {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Keeps the GL driver that the first context loaded in memory until the process ends. Unloading Mesa's
// LLVM-based drivers mid-run is fragile (their exit handlers outlive them), reloading them for every window
// costs a lot, and an unloaded driver leaves LeakSanitizer with allocations it can no longer trace.
void PinGlDriver() {
  static bool pinned = false;
  if (pinned) return;
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) -> int {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                     std::strstr(name, "libGLX_mesa") || std::strstr(name, "libgallium") ||
                     std::strstr(name, "libLLVM")))
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &names);
  // Opened outside the walk, which holds the loader's lock. The handles are never closed on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  pinned = !names.empty();
}

// Drops our hold on SDL's video; once no part of SDL runs any more, also SDL's process-wide state (its
// D-Bus connection would otherwise stay open, and be reported as a leak, until exit).
void QuitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error("SdlWindow: " + what + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(Options options) {
  // Offscreen must win over SDL_VIDEODRIVER; the hint is dropped once video is up so that a later
  // window in the same process can be a real one.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) throw SdlError("video init failed");
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    const auto error = SdlError("cannot create a " + std::to_string(options.width) + "x" +
                                std::to_string(options.height) + " window with the '" +
                                (driver ? driver : "?") + "' video driver");
    QuitVideo();
    throw error;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const auto error = SdlError("cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    QuitVideo();
    throw error;
  }
  SDL_GL_MakeCurrent(window_, context_);
  PinGlDriver();
  SDL_GL_SetSwapInterval(options.vsync && !offscreen_ ? 1 : 0);
  UpdateDrawableSize();
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // Audio may still be running on SDL: only our part goes.
  QuitVideo();
}

bool SdlWindow::HasDisplay() {
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                    std::strcmp(driver, "evdev") != 0;
  QuitVideo();
  return real;
}

SdlWindow::Events SdlWindow::PumpEvents() {
  Events events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (eventHook_) eventHook_(e);
    if (e.type == SDL_QUIT) {
      events.quit = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.quit = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.resized = true;
    }
  }
  if (events.resized) UpdateDrawableSize();
  quitRequested_ = quitRequested_ || events.quit;
  return events;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

std::string SdlWindow::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::vector<StageEntry> SdlWindow::StageEntries() {
  return {{EngineStage::PlatformEvents, module_order::kWindowEvents, [this] { PumpEvents(); }}};
}

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlWindow::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) SDL_GetWindowSize(window_, &drawableWidth_, &drawableHeight_);
  Screen::SetSize(drawableWidth_, drawableHeight_);
}

}  // namespace eng
