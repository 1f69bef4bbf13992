#pragma once
// Drives the UI like a player would, through the scripted input source and real frames, so tests go
// through the same raycasts and event routing as the game.
#include <string_view>

#include "engine/input/scripted_input.h"
#include "engine/math/vector.h"

namespace eng {

class GameObject;
class TestHost;

class UiDriver {
 public:
  /// Attaches a scripted input source to `host`'s engine; `host` must outlive the driver.
  explicit UiDriver(TestHost& host);

  /// The object at a path like "Canvas/Panel/Play": the first name is looked up in the scene, the rest
  /// through children. Throws std::runtime_error naming the path when there is none.
  GameObject* Find(std::string_view path) const;
  /// Centre of the object's rectangle in screen pixels. Throws like Find, or when it has no rect.
  Vector2 CenterOf(std::string_view path) const;

  /// Presses the mouse at the centre of the object at `path`, steps a frame, releases, steps a frame.
  void Click(std::string_view path);
  void ClickAt(Vector2 position);
  /// Press at `from`, `frames` frames of even moves to `to` (at least one), then release; a frame each.
  void Drag(Vector2 from, Vector2 to, int frames);
  /// The same with one finger.
  void TouchDrag(int fingerId, Vector2 from, Vector2 to, int frames);

  ScriptedInput& Source() { return input_; }

 private:
  TestHost& host_;
  ScriptedInput input_;
};

}  // namespace eng
