#pragma once
// The pointer and key state of the current frame, written by the platform's input source.
#include "engine/math/vector.h"

namespace eng {

class Input {
 public:
  /// Pointer position in screen pixels, origin bottom-left.
  static Vector2 MousePosition();
  static void SetMousePosition(Vector2 p);
  static void Reset();
};

}  // namespace eng
