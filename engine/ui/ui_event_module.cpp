#include "engine/ui/ui_event_module.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace eng {

std::vector<StageEntry> UiEventModule::StageEntries() {
  return {{EngineStage::UiEvents, module_order::kUiEvents, [this] { Process(); }}};
}

void UiEventModule::Register(EventSystem& system) {
  // Erasing first keeps one entry per system: with A, B registered, registering A again gives B,
  // A, and one Unregister removes it completely.
  std::erase(systems_, &system);
  systems_.push_back(&system);
}

void UiEventModule::Unregister(EventSystem& system) { std::erase(systems_, &system); }

EventSystem* UiEventModule::CurrentSystem() const { return systems_.empty() ? nullptr : systems_.back(); }

UiRaycastProvider* UiEventModule::RaycastProvider() const {
  if (provider_) return provider_;
  return CurrentSystem();
}

UiEventModule* UiEventModule::OfCurrentEngine(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return create ? &engine->EnsureModule<UiEventModule>() : engine->FindModule<UiEventModule>();
}

void UiEventModule::Process() {
  // The system unregisters itself when a handler disables or destroys it; nothing here outlives it.
  if (EventSystem* system = CurrentSystem()) system->Process();
}

}  // namespace eng
