#pragma once
// Feeds the window's SDL mouse, finger, key and text events into eng::Input, in screen pixels with the
// origin bottom-left (the drawable's pixels, so high-DPI windows match what the renderer draws).
#include "engine/input/input.h"
#include "engine/math/vector.h"

union SDL_Event;

namespace eng {

class Engine;
class SdlWindow;

class SdlInput {
 public:
  /// Installs itself as `window`'s event hook and attaches the input snapshot to `engine`. Both must
  /// outlive this object; the hook is cleared again on destruction.
  SdlInput(SdlWindow& window, Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Reports one event; anything that is not pointer, key or text input is ignored.
  void HandleEvent(const SDL_Event& event);

  /// An SDL finger position (0..1 across the window, top-left origin) in screen pixels, bottom-left origin.
  static Vector2 FingerToScreen(Vector2 normalised, int drawableWidth, int drawableHeight);
  /// An SDL mouse position (window points, top-left origin) in screen pixels, bottom-left origin.
  static Vector2 WindowToScreen(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                                int drawableHeight);
  /// The game's key for an SDL keycode, Key::Unknown for keys the game does not read.
  static Key KeyFromSdl(int keycode);

 private:
  SdlWindow& window_;
};

}  // namespace eng
