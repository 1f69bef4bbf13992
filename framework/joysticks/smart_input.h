#pragma once
// The on-screen steering widgets. Each one turns the UI event system's pointer notices into a pointer flag,
// a drag flag and two axes, and copies them into InputManager's shared state every frame; the player's
// controller only ever reads that state, so screens can swap widgets freely.
#include "engine/core/component.h"

namespace Kestrin::UI {

class SmartInput : public eng::Component {
 public:
  /// Writes the four readings into InputManager: pointer flag, drag flag, horizontal, vertical, always in
  /// that order, since reading the drag flag clears it and a touchpad's axes remember what they read.
  virtual void UpdateInputManagerFields();

  /// A finger is down on the widget.
  virtual bool IsPointerDown() = 0;
  /// Whether a drag notice came since the last call; the call clears the flag.
  virtual bool IsDraging() = 0;
  virtual float GetHorizontal() = 0;
  virtual float GetVertical() = 0;

 protected:
  /// Publishes this frame's readings.
  void OnFrame() override;

  /// The flag as it was, leaving it cleared: how every widget reports a drag once.
  static bool ReadAndClear(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
  }
};

}  // namespace Kestrin::UI
