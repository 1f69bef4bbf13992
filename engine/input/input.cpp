#include "engine/input/input.h"

#include "engine/core/static_reset.h"

namespace eng {
namespace {
Vector2& Mouse() {
  static Vector2 p{};
  return p;
}
const bool kReset = StaticResets::Add([] { Input::Reset(); });
}  // namespace

Vector2 Input::MousePosition() { return Mouse(); }
void Input::SetMousePosition(Vector2 p) {
  (void)kReset;
  Mouse() = p;
}
void Input::Reset() { Mouse() = {}; }

}  // namespace eng
