#include "engine/platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cstdint>

#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_window.h"

namespace eng {

Key SdlInput::KeyFromSdl(int code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's back button acts as escape
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_s: return Key::S;
    case SDLK_w: return Key::W;
    case SDLK_p: return Key::P;
    case SDLK_r: return Key::R;
    case SDLK_g: return Key::G;
    case SDLK_b: return Key::B;
    case SDLK_f: return Key::F;
    case SDLK_j: return Key::J;
    case SDLK_k: return Key::K;
    default: return Key::Unknown;
  }
}

namespace {

// SDL also turns touches into mouse events and mouse clicks into touches; taking only the real ones
// keeps a tap from arriving twice.
bool IsSynthesizedMouse(std::uint32_t which) { return which == SDL_TOUCH_MOUSEID; }
bool IsSynthesizedTouch(SDL_TouchID touch) { return touch == SDL_MOUSE_TOUCHID; }

// Text input carries characters only; the keys that edit text join it as Input::InputString() has them.
// A held backspace keeps deleting, a held Enter submits once.
void ReportEditingKey(SDL_Keycode key, bool repeat) {
  if (key == SDLK_BACKSPACE) Input::ReportText("\b");
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !repeat) Input::ReportText("\n");
}

}  // namespace

Vector2 SdlInput::FingerToScreen(Vector2 n, int drawableWidth, int drawableHeight) {
  return {n.x * static_cast<float>(drawableWidth), (1.0f - n.y) * static_cast<float>(drawableHeight)};
}

Vector2 SdlInput::WindowToScreen(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                                 int drawableHeight) {
  const float dw = static_cast<float>(drawableWidth);
  const float dh = static_cast<float>(drawableHeight);
  const float sx = windowWidth > 0 ? dw / static_cast<float>(windowWidth) : 1.0f;
  const float sy = windowHeight > 0 ? dh / static_cast<float>(windowHeight) : 1.0f;
  // Pixel rows count down from the top; the game's y counts up from the bottom.
  return {static_cast<float>(x) * sx, dh - static_cast<float>(y) * sy};
}

SdlInput::SdlInput(SdlWindow& window, Engine& engine) : window_(window) {
  Input::Attach(engine);
  window_.SetEventHook([this](const SDL_Event& e) { HandleEvent(e); });
}

SdlInput::~SdlInput() { window_.SetEventHook({}); }

void SdlInput::HandleEvent(const SDL_Event& event) {
  const int drawW = window_.DrawableWidth();
  const int drawH = window_.DrawableHeight();
  auto windowToScreen = [&](int x, int y) {
    int w = 0, h = 0;
    if (window_.Handle()) SDL_GetWindowSize(window_.Handle(), &w, &h);
    return WindowToScreen(x, y, w, h, drawW, drawH);
  };
  auto fingerToScreen = [&](float x, float y) { return FingerToScreen({x, y}, drawW, drawH); };
  // Finger ids are 64-bit in SDL; folding them keeps distinct fingers distinct in practice.
  auto fingerId = [](SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); };

  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (!IsSynthesizedMouse(event.motion.which))
        Input::SetMousePosition(windowToScreen(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!IsSynthesizedMouse(event.button.which) && event.button.button == SDL_BUTTON_LEFT) {
        Input::SetMousePosition(windowToScreen(event.button.x, event.button.y));
        Input::ReportMouseButton(event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (IsSynthesizedTouch(event.tfinger.touchId)) break;
      const Vector2 p = fingerToScreen(event.tfinger.x, event.tfinger.y);
      const int id = fingerId(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) Input::ReportTouchDown(id, p);
      else if (event.type == SDL_FINGERMOTION) Input::ReportTouchMove(id, p);
      else Input::ReportTouchUp(id, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0) Input::ReportKey(KeyFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      if (event.type == SDL_KEYDOWN) ReportEditingKey(event.key.keysym.sym, event.key.repeat != 0);
      break;
    case SDL_TEXTINPUT:
      Input::ReportText(event.text.text);
      break;
    default:
      break;
  }
}

}  // namespace eng
