/*
 * Keeps one screen size and DPI for the whole process, set by SetSize and SetDpi and put back to
 * the defaults by Reset, which also runs with the other static resets.
 */
#include "engine/core/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/static_reset.h"

namespace eng {
namespace {

struct State {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = 0;
};
State& Current() {
  static State s;
  return s;
}
const bool kReset = StaticResets::Add([] { Screen::Reset(); });

}  // namespace

int Screen::Width() { return Current().width; }
int Screen::Height() { return Current().height; }
float Screen::Dpi() { return Current().dpi; }
float Screen::Aspect() { return static_cast<float>(Current().width) / static_cast<float>(Current().height); }

void Screen::SetSize(int width, int height) {
  (void)kReset;
  // At least 1, so Aspect never divides by zero.
  Current().width = std::max(1, width);
  Current().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
  (void)kReset;
  // NaN and infinity also become 0.
  Current().dpi = std::isfinite(dpi) && dpi > 0 ? dpi : 0.0f;
}

void Screen::Reset() { Current() = State{}; }

}  // namespace eng
