#pragma once
// Named events: an ordered list of callbacks that a raise calls synchronously, newest first. Components of
// every subsystem talk through events held in static hubs instead of holding references to each other.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/event_trace.h"

namespace Kestrin {

/// Base of every event, whatever its parameters.
class IEvent {
 public:
  virtual ~IEvent() = default;
  IEvent(const IEvent&) = delete;
  IEvent& operator=(const IEvent&) = delete;

  /// The name of the hub field holding the event.
  std::string_view Name() const { return name; }
  virtual std::size_t SubscriberCount() const = 0;
  /// Test hosts only: the game never clears a list, callbacks leave only by unsubscribing.
  virtual void ClearForTests() = 0;

 protected:
  /// `name` is not copied: pass a literal or a string that outlives the event.
  constexpr explicit IEvent(std::string_view eventName) : name(eventName) {}

  /// Writes "Event duplicate subscription detected: <name>" to the engine log as an exception entry.
  /// Despite the name nothing is thrown: the subscription goes on.
  void ThrowSubscribeException() const;
  /// Logs an attempt to replace this event by another one; the event stays as it is.
  void ReportReplaceAttempt(const IEvent& other) const;

  const std::string_view name;
};

/// An event whose callbacks take `Args` (none to three). Events are never copied, moved or replaced.
/// Subscribe with `+=`/`+` and unsubscribe with `-=`/`-`; both forms return this same event, so the
/// written-back form `Hub::X = Hub::X + cb` works too (assigning an event to itself does nothing).
template <class... Args>
class Event final : public IEvent {
 public:
  using Handler = Callback<Args...>;

  /// `name` is not copied: pass a literal or a string that outlives the event.
  constexpr explicit Event(std::string_view eventName) : IEvent(eventName) {}
  Event(const Event&) = delete;
  Event(Event&&) = delete;
  /// Only there for `X = X + cb`: a no-op for the event itself; any other event is refused and logged.
  Event& operator=(const Event& other) {
    if (&other != this) ReportReplaceAttempt(other);
    return *this;
  }

  /// Appends the callback. An equal callback already held is reported (not thrown) and then held twice.
  Event& operator+(const Handler& callback) {
    DoubleSubscriptionCheck(callback);
    if (subscribers_.size() >= compactAt_) {
      // Never during a raise: its steps index the live list.
      if (raising_ == 0) {
        Compact();
      } else {
        compactAfterRaise_ = true;
      }
    }
    subscribers_.push_back(callback);
    return *this;
  }
  /// Removes the earliest subscribed equal callback; silently does nothing when there is none.
  Event& operator-(const Handler& callback) {
    const auto it = std::find(subscribers_.begin(), subscribers_.end(), callback);
    if (it != subscribers_.end()) subscribers_.erase(it);
    return *this;
  }
  Event& operator+=(const Handler& callback) { return *this + callback; }
  Event& operator-=(const Handler& callback) { return *this - callback; }

  /// Raises: calls the callbacks from the last subscribed to the first, on the live list. Callbacks
  /// subscribed during the raise wait for the next one; when a callback removes earlier entries the
  /// remaining steps read the shifted list. An exception from a callback leaves at once. Raises may
  /// nest (a callback raising the same event); each reads the list as it is at its own steps.
  void Call(Args... args) {
    if (EventTrace::Receiver* receiver = EventTrace::GetReceiver()) Trace(*receiver, args...);
    ++raising_;
    // Also on the way out of a callback's exception: the outermost raise is the only safe moment to drop
    // the entries of destroyed objects.
    struct Leave {
      Event& event;
      ~Leave() {
        if (--event.raising_ == 0) event.AfterOutermostRaise();
      }
    } leave{*this};
    const std::size_t count = subscribers_.size();
    for (std::size_t i = count; i-- > 0;) {
      // Removals may have shortened the list below the step reached: skip to the entries still there.
      // (Pointing at a slot past the end is fine: the storage never shrinks, so i stays within it.)
      const Handler* const first = subscribers_.data();
      const Handler* const callback = first + i;
      if (callback >= first + subscribers_.size()) continue;
      if (!callback->guard_.Passes()) {
        ++deadSeen_;
        continue;
      }
      // Take what the call needs first: the callback may subscribe (reallocating the list) or leave it.
      const auto invoke = callback->invoke_;
      void* const object = callback->object_;
      invoke(object, args...);
    }
  }

  /// Entries held, those of destroyed objects included until the list next drops them.
  std::size_t SubscriberCount() const override { return subscribers_.size(); }
  void ClearForTests() override {
    subscribers_.clear();
    compactAt_ = kCompactMinimum;
    compactAfterRaise_ = false;
    deadSeen_ = 0;
  }

 private:
  // Entries of destroyed objects are inert but would pile up on a hub that outlives many levels. They
  // are dropped, keeping the order of the rest, when a subscription finds the list at twice its size
  // after the last drop, or when a raise met many of them; never inside a raise. Small lists are left
  // alone.
  static constexpr std::size_t kCompactMinimum = 16;

  void Compact() {
    std::erase_if(subscribers_, [](const Handler& h) { return !h.guard_.Passes(); });
    compactAt_ = std::max(kCompactMinimum, 2 * subscribers_.size());
    compactAfterRaise_ = false;
    deadSeen_ = 0;
  }

  void AfterOutermostRaise() {
    if (compactAfterRaise_ || (deadSeen_ >= kCompactMinimum && 2 * deadSeen_ >= subscribers_.size())) {
      Compact();
    }
    deadSeen_ = 0;
  }

  void DoubleSubscriptionCheck(const Handler& callback) const {
    if (std::find(subscribers_.begin(), subscribers_.end(), callback) != subscribers_.end())
      ThrowSubscribeException();
  }

  void Trace(EventTrace::Receiver& receiver, const std::remove_reference_t<Args>&... args) const {
    if constexpr (sizeof...(Args) == 0) {
      receiver.OnEventTrace(KestrinLogType::Events, TraceText(name));
    } else {
      const void* const values[] = {static_cast<const void*>(std::addressof(args))...};
      static constexpr TraceText::AppendFn appenders[] = {
          &detail::AppendTraceValue<std::remove_cvref_t<Args>>...};
      receiver.OnEventTrace(KestrinLogType::Events, TraceText(name, values, appenders));
    }
  }

  std::vector<Handler> subscribers_;
  std::size_t compactAt_ = kCompactMinimum;
  std::size_t deadSeen_ = 0;  // dead entries skipped since the last outermost raise began
  int raising_ = 0;           // raises under way, nested ones included
  bool compactAfterRaise_ = false;
};

/// `Kestrin::Event ping{"Ping"};` reads as the parameterless event.
Event(std::string_view) -> Event<>;
Event(const char*) -> Event<>;

}  // namespace Kestrin
