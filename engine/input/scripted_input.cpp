/*
 * Feeds hand-written pointer, touch, key and text events into the shared Input state, where the
 * next snapshot turns them into frame state. The constructor attaches that snapshot to the engine;
 * an instance holds no state of its own, so two of them drive the same input.
 */
#include "engine/input/scripted_input.h"

namespace eng {

ScriptedInput::ScriptedInput(Engine& engine) { Input::Attach(engine); }

void ScriptedInput::PressMouse(Vector2 position) {
  // Position first: ReportMouseButton() records the current pointer position as the press
  // position.
  Input::SetMousePosition(position);
  Input::ReportMouseButton(true);
}
void ScriptedInput::MoveMouse(Vector2 position) { Input::SetMousePosition(position); }
void ScriptedInput::ReleaseMouse(Vector2 position) {
  Input::SetMousePosition(position);
  Input::ReportMouseButton(false);
}

void ScriptedInput::TouchDown(int fingerId, Vector2 position) { Input::ReportTouchDown(fingerId, position); }
void ScriptedInput::TouchMove(int fingerId, Vector2 position) { Input::ReportTouchMove(fingerId, position); }
void ScriptedInput::TouchUp(int fingerId, Vector2 position) { Input::ReportTouchUp(fingerId, position); }

void ScriptedInput::KeyDown(Key key) {
  Input::ReportKey(key, true);
  if (key == Key::Backspace) Input::ReportText("\b");
  if (key == Key::Return) Input::ReportText("\n");
}
void ScriptedInput::KeyUp(Key key) { Input::ReportKey(key, false); }

void ScriptedInput::Type(std::string_view utf8) { Input::ReportText(utf8); }

}  // namespace eng
