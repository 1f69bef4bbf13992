#pragma once
// The game's window and its OpenGL 3.3 core context, through SDL2. The same class runs without a
// display: with the offscreen video driver SDL draws into an EGL surface that nobody sees, which is
// what screenshot tests and benchmarks use. Added to an engine (Engine::AddModule<SdlWindow>) it drains
// its events at the platform-events stage; on its own it is pumped by hand.
#include <functional>
#include <string>

#include "engine/core/engine_module.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class SdlWindow : public EngineModule {
 public:
  struct Options {
    std::string title = "Tile Racer";
    /// Window size in screen coordinates; the drawable may be larger on high-DPI screens.
    int width = 720;
    int height = 1280;
    bool resizable = true;
    /// Draw with SDL's offscreen driver (no display needed). Must be chosen before any other SDL
    /// video use in the process; setting SDL_VIDEODRIVER=offscreen in the environment does the same.
    bool offscreen = false;
    /// Wait for the display's refresh in Swap (ignored offscreen).
    bool vsync = true;
  };

  /// What one PumpEvents call saw.
  struct Events {
    bool quit = false;
    bool resized = false;
  };

  /// Opens the window and makes its GL context current. Throws std::runtime_error with SDL's reason
  /// when the window or a GL 3.3 core context cannot be made.
  explicit SdlWindow(Options options);
  SdlWindow() : SdlWindow(Options{}) {}
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Whether a real window can be shown: DISPLAY or WAYLAND_DISPLAY is set, SDL's video starts and
  /// its driver is neither offscreen nor dummy. The app uses it to choose between window and headless.
  static bool HasDisplay();

  /// Drains SDL's event queue. Quit requests are remembered (QuitRequested); a size change updates
  /// eng::Screen. Every event is also handed to the event hook, if one is set.
  Events PumpEvents();
  /// Presents the frame just drawn; the back buffer's contents are undefined afterwards.
  void Swap();

  /// True once a quit request (window closed, SIGINT) has been seen; stays true.
  bool QuitRequested() const { return quitRequested_; }
  /// Size of the GL drawable in pixels (what the renderer draws into).
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  bool IsOffscreen() const { return offscreen_; }
  /// SDL's name of the video driver in use ("x11", "wayland", "offscreen"...).
  std::string VideoDriver() const;

  /// Called for each event PumpEvents drains, before it is interpreted (input sources plug in here).
  void SetEventHook(std::function<void(const SDL_Event&)> hook) { eventHook_ = std::move(hook); }

  std::string_view ModuleName() const override { return "SdlWindow"; }
  /// PumpEvents at the platform-events stage, before the input snapshot.
  std::vector<StageEntry> StageEntries() override;

  /// GL entry-point lookup for the current context; pass it to GlRenderer.
  static void* GetProcAddress(const char* name);

  SDL_Window* Handle() const { return window_; }

 private:
  void UpdateDrawableSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool quitRequested_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  std::function<void(const SDL_Event&)> eventHook_;
};

}  // namespace eng
