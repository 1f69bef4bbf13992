#pragma once
// What the UI event system reports under a screen point. The current engine's UiEventModule answers with
// its current event system; without one there are no hits.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"

namespace eng {

struct UiRaycastResult {
  Ref<GameObject> gameObject;
  float distance = 0;
  int depth = 0;
  Vector2 screenPosition{};
};

class UiRaycastProvider {
 public:
  virtual ~UiRaycastProvider() = default;
  /// Appends every UI hit at `screenPosition`, front to back.
  virtual void RaycastAll(Vector2 screenPosition, std::vector<UiRaycastResult>& results) = 0;

  /// The current engine's provider (see UiEventModule::RaycastProvider), or null.
  static UiRaycastProvider* Current();
  /// Sets a stand-in on the current engine's UiEventModule; null goes back to its event system.
  static void SetCurrent(UiRaycastProvider* provider);
};

}  // namespace eng
