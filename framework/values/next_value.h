#pragma once
// A cursor over a list of values: its next value starts as the first one and moves on by MoveToNext.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/values/action_list.h"

namespace Kestrin::Utils {

template <class T>
class NextValue {
 public:
  /// Shares `values` with the caller: changes either side makes are seen by the other. Must not be null.
  explicit NextValue(std::shared_ptr<std::vector<T>> values) : values(std::move(values)) {
    if (!this->values) throw std::invalid_argument("NextValue needs a list of values");
  }
  /// Keeps its own list.
  explicit NextValue(std::vector<T> values) : values(std::make_shared<std::vector<T>>(std::move(values))) {}

  /// `callback` runs after every MoveToNext, in the order the callbacks were added.
  void SubscribeOnMoveNextValueAction(const ActionList::Action& callback) { onMovedToNextValue.Add(callback); }
  /// Takes out the most recently added registration of `callback`.
  void UnsubscribeFromMoveNextValueAction(const ActionList::Action& callback) { onMovedToNextValue.Remove(callback); }

  /// True while the cursor is on a value.
  bool IsNextValueAvailable() const { return valueIndex < values->size(); }
  /// The value under the cursor. Ask IsNextValueAvailable first: past the end this throws std::out_of_range.
  T GetNextValue() const { return values->at(valueIndex); }
  /// The value under the cursor, or T's empty value past the end.
  T TryGetNextValue() const { return IsNextValueAvailable() ? (*values)[valueIndex] : T{}; }
  /// True on the last value, past it, and for an empty list.
  bool IsTheLastElement() const { return valueIndex + 1 >= values->size(); }
  /// Moves the cursor on by one (also past the end), then runs the callbacks.
  void MoveToNext() {
    ++valueIndex;
    onMovedToNextValue.Invoke();
  }

  std::size_t ValueIndex() const { return valueIndex; }
  const std::shared_ptr<std::vector<T>>& Values() const { return values; }

 private:
  std::size_t valueIndex = 0;
  std::shared_ptr<std::vector<T>> values;
  ActionList onMovedToNextValue;
};

}  // namespace Kestrin::Utils
