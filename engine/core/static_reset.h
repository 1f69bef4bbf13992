#pragma once
// Game code keeps run-long statics (singletons, event hubs, registries). A test host needs a fresh run,
// so each such static registers how to put itself back to its first-use state.
#include <functional>

namespace eng {

class StaticResets {
 public:
  /// Registers a reset; returns true so it can initialise a static flag:
  ///   static inline const bool registered_ = eng::StaticResets::Add([] { ... });
  static bool Add(std::function<void()> reset);
  /// Runs every registered reset, in registration order.
  static void RunAll();
};

}  // namespace eng
