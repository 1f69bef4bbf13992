#pragma once
// A UI component's own notice (a scroll view's value change, a text field's edits): listeners added with
// or without an owner, removed one by one or all at once, called in the order they were added.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/object.h"

namespace eng {

template <class... Args>
class UiNotice {
 public:
  using Listener = std::function<void(Args...)>;

  UiNotice() = default;
  UiNotice(const UiNotice&) = delete;
  UiNotice& operator=(const UiNotice&) = delete;

  /// With an `owner` the listener is dropped once the owner is destroyed. Returns the id RemoveListener takes.
  std::uint64_t AddListener(Listener listener, const Object* owner = nullptr) {
    const std::uint64_t id = state_->nextId++;
    state_->listeners.emplace(id, Entry{AliveGuard(owner), std::move(listener)});
    return id;
  }
  /// An unknown or already removed id does nothing.
  void RemoveListener(std::uint64_t id) { state_->listeners.erase(id); }
  void RemoveAllListeners() { state_->listeners.clear(); }
  /// Listeners whose owner still lives.
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& [id, e] : state_->listeners) n += e.owner.Passes() ? 1 : 0;
    return n;
  }

  /// Calls the listeners there were when the raise began, in the order they were added. One removed
  /// before its turn (RemoveAllListeners included) is not called; one added hears the next raise. A
  /// listener may destroy the component that holds this notice: the raise finishes on its own state, but
  /// the caller must not touch the component afterwards without checking it is alive.
  void Invoke(Args... args) {
    const std::shared_ptr<State> state = state_;
    const std::uint64_t end = state->nextId;
    for (auto it = state->listeners.begin(); it != state->listeners.end() && it->first < end;) {
      if (!it->second.owner.Passes()) {
        it = state->listeners.erase(it);
        continue;
      }
      const std::uint64_t id = it->first;
      const Listener fn = it->second.fn;  // a copy: the listener may remove itself
      fn(args...);
      it = state->listeners.upper_bound(id);
    }
  }

 private:
  struct Entry {
    AliveGuard owner;
    Listener fn;
  };
  struct State {
    std::map<std::uint64_t, Entry> listeners;
    std::uint64_t nextId = 1;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
