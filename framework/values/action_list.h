#pragma once
// The callback list behind NextValue and UpgradableValue. Unlike events, it calls its callbacks in the
// order they were added, and removing takes out the most recently added equal one.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/events/callback.h"

namespace Kestrin::Utils {

/// A list of callbacks without arguments.
class ActionList {
 public:
  using Action = Callback<>;

  /// Appends; the same callback added twice is called twice.
  void Add(const Action& action) { actions_.push_back(action); }
  /// Takes out the most recently added registration equal to `action`; nothing when there is none.
  void Remove(const Action& action) {
    auto it = std::find(actions_.rbegin(), actions_.rend(), action);
    if (it != actions_.rend()) actions_.erase(std::next(it).base());
  }
  /// Calls every callback in the order added. The list is copied first, so a callback may add or remove
  /// callbacks safely; the changes count from the next call on.
  void Invoke() const {
    const std::vector<Action> snapshot = actions_;
    for (const auto& action : snapshot) action();
  }
  std::size_t Count() const { return actions_.size(); }

 private:
  std::vector<Action> actions_;
};

}  // namespace Kestrin::Utils
