#pragma once
// A group setting for a whole UI subtree: its alpha multiplies into every graphic below it, and it can make
// the subtree non-interactable or let raycasts through. Groups multiply up the hierarchy until one that
// ignores its parents.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  ENG_COMPONENT(CanvasGroup)

  float GetAlpha() const { return alpha_; }
  /// Clamped to [0, 1].
  void SetAlpha(float alpha);
  /// False makes controls in the subtree ignore the pointer (the event system reads it).
  bool interactable = true;
  /// False lets pointer raycasts pass through the subtree's graphics.
  bool blocksRaycasts = true;
  /// Stops the walk: groups above this one do not count for its subtree.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the enabled groups on `object` and above it. Disabled groups count as absent.
  static float GetGroupAlpha(const GameObject& object);
  /// False when an enabled group on `object` or above it is not interactable.
  static bool IsGroupInteractable(const GameObject& object);
  /// False when an enabled group on `object` or above it lets raycasts through.
  static bool GroupBlocksRaycasts(const GameObject& object);

  static void DescribeFields(Fields<CanvasGroup>& f);

 private:
  float alpha_ = 1;
};

}  // namespace eng
