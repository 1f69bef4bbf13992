#include "engine/ui/ui_raycast.h"

#include "engine/core/static_reset.h"

namespace eng {
namespace {
UiRaycastProvider*& Provider() {
  static UiRaycastProvider* p = nullptr;
  return p;
}
const bool kReset = StaticResets::Add([] { Provider() = nullptr; });
}  // namespace

UiRaycastProvider* UiRaycastProvider::Current() {
  (void)kReset;
  return Provider();
}
void UiRaycastProvider::SetCurrent(UiRaycastProvider* provider) { Provider() = provider; }

}  // namespace eng
