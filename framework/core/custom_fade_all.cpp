#include "framework/core/custom_fade_all.h"

namespace Kestrin::Core {

float CustomFadeAll::CustomFade() {
  // Exact comparison is meant: -1 is only ever the untouched marker value, never a computed alpha.
  if (cachedFade == kNotTaken) cachedFade = GetFade();
  return cachedFade;
}

void CustomFadeAll::OnCreated() { CustomFade(); }

}  // namespace Kestrin::Core
