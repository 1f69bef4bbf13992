/*
 * Combines the group settings that apply to an object by walking from it up to the root. The three
 * queries share that walk and differ only in how they fold each group in: alpha multiplies, the
 * two flags are and-ed. Nothing is cached, so a changed group counts at the next query.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/assets/fields.h"

namespace eng {

namespace {
// Visits the enabled groups from `object` upwards, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F visit) {
  for (const GameObject* g = &object; g; g = g->ParentObject()) {
    bool stop = false;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      // A disabled group is skipped before its ignoreParentGroups is read, so it cannot end the
      // walk either.
      if (!group->IsEnabled()) continue;
      visit(*group);
      stop = stop || group->ignoreParentGroups;
    }
    // Tested only after the whole object, so sibling groups on it still count whatever their
    // order.
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::GetGroupAlpha(const GameObject& object) {
  // Starting at 1 leaves an object without groups opaque; two nested groups at 0.5 give 0.25.
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha_; });
  return alpha;
}

bool CanvasGroup::IsGroupInteractable(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
  return result;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
  return result;
}

void CanvasGroup::DescribeFields(Fields<CanvasGroup>& f) {
  f.Property("alpha", &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha)("interactable", &CanvasGroup::interactable)(
      "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace eng
