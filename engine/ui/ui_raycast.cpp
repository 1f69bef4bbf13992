/*
 * Forwards to the current engine's UiEventModule: reading only looks for an existing module, while
 * setting a provider creates one if needed.
 */
#include "engine/ui/ui_raycast.h"

#include "engine/ui/ui_event_module.h"

namespace eng {

UiRaycastProvider* UiRaycastProvider::Current() {
  const UiEventModule* module = UiEventModule::OfCurrentEngine(false);
  return module ? module->RaycastProvider() : nullptr;
}

void UiRaycastProvider::SetCurrent(UiRaycastProvider* provider) {
  if (UiEventModule* module = UiEventModule::OfCurrentEngine(true)) module->SetRaycastProvider(provider);
}

}  // namespace eng
