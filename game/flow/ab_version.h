#pragma once
// The remote A/B branch of this run. It is read once, when the publisher SDK is ready and before the main
// scene is loaded, so every object of the main scene sees its final value; it is never stored.
#include "engine/core/static_reset.h"

namespace Zarvik::Global {

enum class ABBranch { control = 0, metaBranch = 1 };

class ABVersion {
 public:
  ABVersion() = delete;

  /// `control` until the publisher SDK is ready.
  static inline ABBranch branch = ABBranch::control;

  static ABBranch Branch() { return branch; }
  /// Only 1 is the meta branch; every other value (2, -1, a value from a newer configuration) is the
  /// control branch, so code testing "is meta" and code testing "is not control" always agree.
  static void SetBranch(int branchId) { branch = branchId == 1 ? ABBranch::metaBranch : ABBranch::control; }

 private:
  static inline const bool resetRegistered_ = eng::StaticResets::Add([] { branch = ABBranch::control; });
};

}  // namespace Zarvik::Global
