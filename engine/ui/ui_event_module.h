#pragma once
// The UI events of one engine: event systems register here while they are enabled, and at the UI-events
// stage the current one (the one enabled last that still is) turns the frame's pointer input into notices.
// Only that one answers, so a second event system (an overlay's, another scene's) cannot deliver a click
// twice; when it goes, the one before it answers again.
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/object.h"

namespace eng {

class EventSystem;
class UiRaycastProvider;

class UiEventModule : public EngineModule {
 public:
  std::string_view ModuleName() const override { return "UiEventModule"; }
  std::vector<StageEntry> StageEntries() override;

  /// Makes `system` the current one (again, if it was registered).
  void Register(EventSystem& system);
  /// A system that is not registered is ignored.
  void Unregister(EventSystem& system);
  /// The enabled event system the UI answers to, or null.
  EventSystem* CurrentSystem() const;

  /// What UI hits are read from: a stand-in when one is set, else the current event system.
  UiRaycastProvider* RaycastProvider() const;
  /// A stand-in provider (tests, tools); null goes back to the current event system. Not owned.
  void SetRaycastProvider(UiRaycastProvider* provider) { provider_ = provider; }

  /// The module of the current engine, made on first use; null without an engine.
  static UiEventModule* OfCurrentEngine(bool create);

 private:
  void Process();

  std::vector<EventSystem*> systems_;  // in the order they became current, the current last
  UiRaycastProvider* provider_ = nullptr;
};

}  // namespace eng
