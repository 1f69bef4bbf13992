#pragma once
// Subscriptions that leave together. Code that subscribes on enter or enable and must unsubscribe the
// same callbacks on exit or disable keeps one set: what was added is exactly what goes, so the two lists
// never drift apart.
//
//   void OnEnable() override {
//     listening.Add(Events::SoundEnabled, Bind<&Foo::OnSoundEnabled>(this))
//              .Add(Events::CountdownTik, Bind<&Foo::OnTik>(this));
//   }
//   void OnDisable() override { listening.Clear(); }
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/event.h"

namespace Kestrin {

/// Remembers each subscription it makes; Clear, or destroying the set, removes them. The events must
/// outlive the set (hub events always do). Main thread only.
class SubscriptionSet {
 public:
  SubscriptionSet() = default;
  ~SubscriptionSet() { Clear(); }
  SubscriptionSet(const SubscriptionSet&) = delete;
  SubscriptionSet& operator=(const SubscriptionSet&) = delete;

  /// Subscribes `callback` to `event` at once, exactly as `event += callback` (a duplicate is reported
  /// and held twice), and remembers it for Clear.
  template <class... Args>
  SubscriptionSet& Add(Event<Args...>& event, const std::type_identity_t<Callback<Args...>>& callback) {
    event += callback;
    leave_.emplace_back([&event, callback] { event -= callback; });
    return *this;
  }

  /// Unsubscribes everything added since the last Clear, newest first, each as `event -= callback` (the
  /// earliest equal entry goes). Safe during a raise of those events and when nothing was added.
  void Clear() {
    std::vector<std::function<void()>> leaving = std::move(leave_);
    leave_.clear();
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) (*it)();
  }

  /// How many subscriptions Clear would remove.
  std::size_t Count() const { return leave_.size(); }

 private:
  std::vector<std::function<void()>> leave_;
};

}  // namespace Kestrin
