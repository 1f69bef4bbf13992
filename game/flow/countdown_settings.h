#pragma once
// The countdown's timing: how long the searching phase lasts per bot, and the time between ticks.
#include "engine/assets/fields_fwd.h"
#include "framework/core/scriptable_manager.h"

namespace Fennick {

class CountdownSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  /// Seconds of the searching phase per bot of the level.
  float countdownTikTimePreDelay = 0;
  /// Seconds from each tick to the next, and from the tick 1 to the go signal.
  float countdownTikTime = 1;

  static void DescribeFields(eng::Fields<CountdownSettings>& f);
};

}  // namespace Fennick
