#pragma once
// A level into a list of per-level values (a stat that upgrades step by step).
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/values/action_list.h"

namespace Kestrin::Utils {

template <class T>
class UpgradableValue {
 public:
  /// Shares `upgradeValues` with the caller: changes either side makes are seen by the other. Must not be
  /// null.
  explicit UpgradableValue(std::shared_ptr<std::vector<T>> upgradeValues) : upgradeValues(std::move(upgradeValues)) {
    if (!this->upgradeValues) throw std::invalid_argument("UpgradableValue needs a list of values");
  }
  /// Keeps its own list.
  explicit UpgradableValue(std::vector<T> upgradeValues)
      : upgradeValues(std::make_shared<std::vector<T>>(std::move(upgradeValues))) {}

  /// `callback` runs after every UpgradeValue, in the order the callbacks were added.
  void SubscribeOnUpgradeAction(const ActionList::Action& callback) { onUpgradeSuccessful.Add(callback); }
  /// Takes out the most recently added registration of `callback`.
  void UnsubscribeFromUpgradeAction(const ActionList::Action& callback) { onUpgradeSuccessful.Remove(callback); }

  /// The value of the current level. Past the last level (or for an empty list) this throws
  /// std::out_of_range; callers ask IsUpgradeAvailable before upgrading.
  T GetValue() const { return upgradeValues->at(valueIndex); }
  /// True while a higher level exists.
  bool IsUpgradeAvailable() const { return valueIndex + 1 < upgradeValues->size(); }
  /// Goes up one level, then runs the callbacks. It does not check IsUpgradeAvailable; callers do.
  void UpgradeValue() {
    ++valueIndex;
    onUpgradeSuccessful.Invoke();
  }

  std::size_t ValueIndex() const { return valueIndex; }
  const std::shared_ptr<std::vector<T>>& UpgradeValues() const { return upgradeValues; }

 private:
  std::size_t valueIndex = 0;
  std::shared_ptr<std::vector<T>> upgradeValues;
  ActionList onUpgradeSuccessful;
};

}  // namespace Kestrin::Utils
