#pragma once
// A hand-driven input source for tests: each call is what a platform event would have reported, and
// takes effect at the next frame's snapshot.
#include <string_view>

#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace eng {

class Engine;

class ScriptedInput {
 public:
  /// Attaches the input snapshot to `engine`'s platform-events stage.
  explicit ScriptedInput(Engine& engine);

  void PressMouse(Vector2 position);
  void MoveMouse(Vector2 position);
  void ReleaseMouse(Vector2 position);

  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);

  /// A key going down; Backspace and Return also type their '\b' and '\n', as a keyboard does.
  void KeyDown(Key key);
  void KeyUp(Key key);

  /// Types UTF-8 text ('\b' a backspace, '\n' Enter), all of it in the next frame.
  void Type(std::string_view utf8);
};

}  // namespace eng
