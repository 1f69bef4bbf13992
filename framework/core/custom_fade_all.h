#pragma once
// Marks a graphic that keeps its own alpha when its group fades in or out (a dimmed backdrop, a hint
// that is never fully opaque).
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Kestrin::Core {

class CustomFadeAll : public Base {
 public:
  ENG_COMPONENT(CustomFadeAll)

  /// The alpha this graphic keeps in group fades: its alpha when the marker was created, or at the first
  /// call if that comes earlier. Taken once, never again.
  float CustomFade();

 protected:
  void OnCreated() override;

 private:
  static constexpr float kNotTaken = -1;
  float cachedFade = kNotTaken;
};

}  // namespace Kestrin::Core
