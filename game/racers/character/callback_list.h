#pragma once
// The racers' own event lists. Unlike the hubs they call their handlers first added first, and a raise
// walks the list as it stood when the raise began: a handler removed during it still runs once, one added
// during it waits for the next raise. The controllers' order of reactions rests on this.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "framework/events/callback.h"

namespace Zarvik::Game {

template <class... Args>
class CallbackList {
 public:
  using Handler = Kestrin::Callback<Args...>;

  /// Appends a bound handler; the same one added twice runs twice.
  void Add(const Handler& handler) { entries_.push_back({handler, {}, 0}); }
  /// Takes out the earliest equal bound handler; nothing when there is none.
  void Remove(const Handler& handler) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.bound && *e.bound == handler; });
    if (it != entries_.end()) entries_.erase(it);
  }
  /// Appends a free function (tests, tools); the number returned takes it out again.
  int Add(std::function<void(Args...)> fn) {
    entries_.push_back({std::nullopt, std::move(fn), ++lastToken_});
    return lastToken_;
  }
  void Remove(int token) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == token; });
    if (it != entries_.end()) entries_.erase(it);
  }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.bound) {
        (*e.bound)(args...);
      } else if (e.fn) {
        e.fn(args...);
      }
    }
  }
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::optional<Handler> bound;
    std::function<void(Args...)> fn;
    int token = 0;
  };
  std::vector<Entry> entries_;
  int lastToken_ = 0;
};

}  // namespace Zarvik::Game
