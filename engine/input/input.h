#pragma once
// The pointer, touch and key state of the current frame. A platform source reports raw changes as they
// arrive; Update() (run at the platform-events point of the frame) turns them into this frame's snapshot,
// so "went down this frame" holds for exactly one frame even when a press and release land together.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

class Engine;

/// Keys the game reads; platform sources map their own codes onto these.
enum class Key { Unknown, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, A, D, S, W, P, R, G, B, F, J, K, Count };

/// Platform-independent name of a key ("Escape", "A"); "Unknown" for anything else.
std::string_view KeyName(Key key);
/// The key with that name, or Key::Unknown.
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  /// Screen pixels, origin bottom-left.
  Vector2 position{};
  /// Where this finger went down. A quick flick can land and move within one frame: then a Began touch
  /// is already away from here.
  Vector2 pressPosition{};
  /// Movement since the previous frame's snapshot.
  Vector2 delta{};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  /// Pointer position in screen pixels, origin bottom-left. Takes effect at once, not at the next snapshot.
  static Vector2 MousePosition();
  static void SetMousePosition(Vector2 p);
  static void Reset();

  /// Primary mouse button: held now, pressed this frame, released this frame.
  static bool GetMouseButton();
  static bool GetMouseButtonDown();
  static bool GetMouseButtonUp();
  /// Where the primary button last went down, as of this frame's snapshot. A press and a move within
  /// one frame leave MousePosition at the end of the move and this at the press.
  static Vector2 MousePressPosition();

  /// Touches of this frame in the order their fingers went down; an ended touch is listed for one frame.
  static int TouchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  /// The text typed this frame, UTF-8, in the order it came; each '\b' is a backspace (held keys repeat)
  /// and each '\n' an Enter. Empty on most frames.
  static const std::string& InputString();

  // What platform sources call between frames.
  static void ReportMouseButton(bool pressed);
  static void ReportTouchDown(int fingerId, Vector2 position);
  /// Ignored for a finger that is not down.
  static void ReportTouchMove(int fingerId, Vector2 position);
  static void ReportTouchUp(int fingerId, Vector2 position);
  static void ReportKey(Key key, bool pressed);
  /// Typed text (UTF-8, with '\b' and '\n' as InputString() has them), appended to this frame's.
  static void ReportText(std::string_view utf8);

  /// Takes this frame's snapshot from what was reported since the last one.
  static void Update();
  /// Makes sure `engine` has its InputModule, which runs Update() at the platform-events stage.
  static void Attach(Engine& engine);
};

}  // namespace eng
