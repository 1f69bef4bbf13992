#pragma once
// The game's fair random pick: a shuffle bag that hands out every entry once per cycle in random order
// and never starts a new cycle with the entry that ended the last one.
//
// Entries, not values, are what the bag tracks: adding a value twice makes two entries (that is how
// callers weight a value), and the two may come one after the other.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utils/extensions.h"

namespace Kestrin::Utils {

template <class T>
class ExclusiveRandom {
 public:
  /// One added value. Entries are told apart by identity; equal values are still different entries.
  class ElementWrapper {
   public:
    explicit ElementWrapper(T value) : Value(std::move(value)) {}
    /// The added value; may be changed in place.
    T Value;
  };

  /// An empty bag; fill it before the first draw.
  ExclusiveRandom() = default;
  /// A bag with one entry per value, in order.
  ExclusiveRandom(std::initializer_list<T> values) { AddRange(values); }
  /// A bag with one entry per value of the sequence, in order.
  template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  explicit ExclusiveRandom(const R& values) {
    AddRange(values);
  }

  /// Starts a new cycle holding every entry. The entry drawn last still cannot come first.
  void Reset() { elements = originalArray; }
  /// Removes every entry. The entry drawn last is remembered but, held by no list, blocks nothing.
  void Clear() {
    originalArray.clear();
    elements.clear();
  }
  /// One new entry per value, in order; new entries take part in the running cycle.
  template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  void AddRange(const R& values) {
    const std::size_t first = originalArray.size();
    for (const auto& value : values) originalArray.push_back(std::make_shared<ElementWrapper>(T(value)));
    elements.insert(elements.end(), originalArray.begin() + static_cast<std::ptrdiff_t>(first), originalArray.end());
  }
  /// AddRange for a braced list of values.
  void AddRange(std::initializer_list<T> values) { AddRange<std::initializer_list<T>>(values); }
  /// One new entry, also in the running cycle.
  void AddElement(T item) {
    auto entry = std::make_shared<ElementWrapper>(std::move(item));
    originalArray.push_back(entry);
    elements.push_back(std::move(entry));
  }
  /// RemoveElement for each value, in order.
  template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  void RemoveRange(const R& values) {
    for (const auto& value : values) RemoveElement(T(value));
  }
  /// RemoveRange for a braced list of values.
  void RemoveRange(std::initializer_list<T> values) { RemoveRange<std::initializer_list<T>>(values); }
  /// Removes the first entry equal to item from the population and, searched separately, the first
  /// equal entry left in this cycle. Nothing happens for a value that is not there.
  void RemoveElement(const T& item) {
    EraseFirstEqual(originalArray, item);
    EraseFirstEqual(elements, item);
  }
  /// Entries left in this cycle (not the population).
  int GetCount() const { return static_cast<int>(elements.size()); }
  /// The values left in this cycle, in bag order.
  std::vector<T> GetAvailableElements() const { return ValuesOf(elements); }
  /// The values of the whole population, in the order they were added; the caller owns the copy.
  std::vector<T> GetOriginalArray() const { return ValuesOf(originalArray); }
  /// True while this cycle has entries left. GetNext refills by itself, so this only marks the end of
  /// a cycle: drain while it holds for one full shuffle.
  bool HasNext() const { return !elements.empty(); }

  /// The next value: a random entry of this cycle (a new cycle once it is empty), never the entry drawn
  /// last while the population has more than one entry. If the cycle was narrowed to that entry alone,
  /// it is handed out again rather than waiting for ever. Throws std::out_of_range when the bag is empty.
  T GetNext() {
    if (elements.empty()) {
      if (originalArray.empty())
        throw std::out_of_range("ExclusiveRandom::GetNext: the bag has no entries; add some before drawing");
      elements = originalArray;
    }
    int index = Extensions::GetRandomIndex(elements);
    if (originalArray.size() > 1 && elements.size() > 1) {
      // Only one slot can hold the previous entry, so a redraw is almost always enough; the cap only
      // keeps a broken generator from stalling the frame.
      for (int tries = 0; elements[static_cast<std::size_t>(index)] == previousElement; ++tries) {
        if (tries == kMaxRedraws) {
          index = elements[0] == previousElement ? 1 : 0;
          break;
        }
        index = Extensions::GetRandomIndex(elements);
      }
    }
    previousElement = elements[static_cast<std::size_t>(index)];
    elements.erase(elements.begin() + index);
    return previousElement->Value;
  }

  /// Takes the first entry equal to next out of this cycle only; it is back in the next cycle.
  void TryRemoveFromNext(const T& next) { EraseFirstEqual(elements, next); }

 private:
  using Entry = std::shared_ptr<ElementWrapper>;
  static constexpr int kMaxRedraws = 64;

  static void EraseFirstEqual(std::vector<Entry>& list, const T& value) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e->Value == value; });
    if (it != list.end()) list.erase(it);
  }
  static std::vector<T> ValuesOf(const std::vector<Entry>& list) {
    std::vector<T> values;
    values.reserve(list.size());
    for (const auto& e : list) values.push_back(e->Value);
    return values;
  }

  // Shared pointers keep the last entry alive after it left every list, so a new entry can never
  // take over its identity.
  Entry previousElement;
  std::vector<Entry> originalArray;
  std::vector<Entry> elements;
};

}  // namespace Kestrin::Utils
