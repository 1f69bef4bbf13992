#pragma once
// A hub is a class of static events declared from one list, each event named after its field:
//
//   #define KESTRIN_EVENTS_HUB(X)
//     X(ApplicationPaused)
//     X(CountdownTik, int)
//     X(LocationExperienceIncreased, int, int)
//   KESTRIN_DECLARE_HUB(Events, KESTRIN_EVENTS_HUB);
//
// (with a backslash ending every line of the list). Each entry is X(FieldName, parameter types...);
// commas inside a parameter type are fine, as all the types after the name go to Event<...> together.
//
// The events are constant-initialised, so they exist before any code runs and static initialisation
// order never matters; the name of each is the literal of its field name.
#include <functional>
#include <vector>

#include "engine/core/static_reset.h"
#include "framework/events/event.h"

namespace Kestrin::detail {

/// Registers the test reset of a hub: every event loses its subscribers, as at the start of a run.
inline bool RegisterHubReset(const std::vector<IEvent*>& (*allEvents)()) {
  return eng::StaticResets::Add([allEvents] {
    for (IEvent* event : allEvents()) event->ClearForTests();
  });
}

}  // namespace Kestrin::detail

#define KESTRIN_HUB_EVENT_FIELD(FieldName, ...) \
  static inline constinit ::Kestrin::Event<__VA_ARGS__> FieldName{#FieldName};
#define KESTRIN_HUB_EVENT_ENTRY(FieldName, ...) &FieldName,

/// Declares `class HubName` with one public static event per entry of LIST, in list order, plus
/// `AllEvents()` (the same events in the same order). Follow it with a semicolon.
#define KESTRIN_DECLARE_HUB(HubName, LIST)                                                \
  class HubName {                                                                         \
   public:                                                                                \
    HubName() = delete;                                                                   \
    LIST(KESTRIN_HUB_EVENT_FIELD)                                                         \
    static const std::vector<::Kestrin::IEvent*>& AllEvents() {                           \
      static const std::vector<::Kestrin::IEvent*> all{LIST(KESTRIN_HUB_EVENT_ENTRY)};    \
      return all;                                                                         \
    }                                                                                     \
                                                                                          \
   private:                                                                               \
    static inline const bool resetRegistered_ =                                           \
        ::Kestrin::detail::RegisterHubReset(&HubName::AllEvents);                         \
  }
