#pragma once
// Records the raises of chosen events, in order and with their arguments, so a test reads as watch, act,
// step, expect:
//
//   Kestrin::Testing::EventWatcher watch;
//   watch.Watch(Events::CountdownTik).Watch(Events::CountdownPostFinish);
//   host.Step(240);
//   EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"CountdownTik(3)", "CountdownTik(2)",
//                                                       "CountdownTik(1)", "CountdownPostFinish"}));
//
// Header-only: it needs nothing but the events themselves.
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/event.h"
#include "framework/events/event_trace.h"
#include "framework/events/subscriptions.h"

namespace Kestrin::Testing {

/// Watches events by subscribing to them, and leaves them when destroyed. Its callback is one more
/// subscriber: it runs first in a raise only when it subscribed after the others, so watch once the
/// scene under test is built (and after the test host, whose start clears every hub). Main thread only.
class EventWatcher {
 public:
  EventWatcher() = default;
  EventWatcher(const EventWatcher&) = delete;
  EventWatcher& operator=(const EventWatcher&) = delete;

  /// Starts recording `event`; watching an event already watched changes nothing.
  template <class... Args>
  EventWatcher& Watch(Event<Args...>& event) {
    if (Find(event)) return *this;
    auto recorder = std::make_unique<Recorder<Args...>>(this, &event);
    listening_.Add(event, Callback<Args...>::template Of<&Recorder<Args...>::On>(recorder.get()));
    recorders_.push_back(std::move(recorder));
    return *this;
  }

  /// Every raise recorded, oldest first: the event's name, then its arguments in parentheses in the
  /// trace's text forms (numbers as written, enumerations as their integer): "CountdownTik(3)",
  /// "LocationExperienceIncreased(1, 20)", "SceneLoaded".
  const std::vector<std::string>& Raises() const { return raises_; }

  /// The arguments of each raise of `event`, oldest first; empty when it is not watched.
  template <class... Args>
  std::vector<std::tuple<std::remove_cvref_t<Args>...>> Arguments(const Event<Args...>& event) const {
    if (const RecorderBase* found = Find(event)) return static_cast<const Recorder<Args...>*>(found)->values;
    return {};
  }

  /// How many times `event` was raised while watched.
  std::size_t Count(const IEvent& event) const {
    std::size_t n = 0;
    for (const IEvent* e : order_) n += e == &event ? 1 : 0;
    return n;
  }

  /// Forgets what was recorded; the events stay watched.
  void Clear() {
    raises_.clear();
    order_.clear();
    for (auto& r : recorders_) r->Forget();
  }

 private:
  struct RecorderBase {
    RecorderBase(EventWatcher* w, const IEvent* e) : watcher(w), event(e) {}
    virtual ~RecorderBase() = default;
    virtual void Forget() = 0;
    EventWatcher* watcher;
    const IEvent* event;
  };

  template <class... Args>
  struct Recorder final : RecorderBase {
    using RecorderBase::RecorderBase;
    void On(Args... args) {
      std::string text(event->Name());
      if constexpr (sizeof...(Args) > 0) {
        text += '(';
        bool first = true;
        (Append<std::remove_cvref_t<Args>>(text, args, first), ...);
        text += ')';
      }
      watcher->raises_.push_back(std::move(text));
      watcher->order_.push_back(event);
      values.emplace_back(args...);
    }
    void Forget() override { values.clear(); }

    template <class T>
    static void Append(std::string& text, const T& value, bool& first) {
      if (!first) text += ", ";
      first = false;
      detail::AppendTraceValue<T>(text, &value);
    }

    std::vector<std::tuple<std::remove_cvref_t<Args>...>> values;
  };

  const RecorderBase* Find(const IEvent& event) const {
    for (const auto& r : recorders_)
      if (r->event == &event) return r.get();
    return nullptr;
  }

  std::vector<std::string> raises_;
  std::vector<const IEvent*> order_;
  std::vector<std::unique_ptr<RecorderBase>> recorders_;
  SubscriptionSet listening_;  // last: leaves the events before the recorders go
};

}  // namespace Kestrin::Testing
