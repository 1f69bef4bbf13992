#pragma once
// The one place that changes the engine's time scale. The pause pop-up and the lessons' slow motion each
// request a scale under their own key and release only that key; the pause wins over slow motion, and the
// newest slow motion wins over older ones. The fixed physics step follows the scale from one base step,
// saved when the first request arrives and put back when the last leaves, so overlapping screens that hide
// in any order cannot leave physics on a scaled step. With every request gone the scale is 1, not what it
// was before.
namespace Zarvik::Global {

class TimeScaleOwner {
 public:
  TimeScaleOwner() = delete;

  /// Time stands still while `requester` holds this (the pause pop-up).
  static void RequestPause(const void* requester);
  /// Slow motion at `scale` while `requester` holds this; the fixed step becomes the base step × `scale`.
  /// A second request of the same requester replaces its first.
  static void RequestSlowMotion(const void* requester, float scale);
  /// Drops whatever `requester` asked for; nothing when it holds nothing.
  static void Release(const void* requester);

  /// Whether `requester` holds a request.
  static bool Holds(const void* requester);
  /// The fixed step saved with the first request; the engine's fixed step while there is none.
  static float BaseFixedDeltaTime();
};

}  // namespace Zarvik::Global
