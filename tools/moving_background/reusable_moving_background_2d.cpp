/*
 * Slides a row of parts sideways each frame and moves those that fall far enough behind to the
 * other end, so a finite row looks endless. OnCreated records the starting local positions, which
 * ResetBackground restores and Spacing measures. OnFrame first moves all the parts, then takes the
 * limit from RecycleX, and only then recycles.
 */
#include "tools/moving_background/reusable_moving_background_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Tools {

void ReusableMovingBackground2D::DescribeFields(eng::Fields<ReusableMovingBackground2D>& f) {
  f("parts", &ReusableMovingBackground2D::parts)("speed", &ReusableMovingBackground2D::speed)(
      "partSpacing", &ReusableMovingBackground2D::partSpacing)
      .Range(0, 1e6)("recycleDistance", &ReusableMovingBackground2D::recycleDistance)
      .Range(0, 1e6)("isMoving", &ReusableMovingBackground2D::isMoving)(
          "useThresholdPoint", &ReusableMovingBackground2D::useThresholdPoint)(
          "thresholdPoint", &ReusableMovingBackground2D::thresholdPoint);
}

void ReusableMovingBackground2D::OnCreated() {
  Base::OnCreated();
  initialLayout.clear();
  // An empty slot still gets an entry, so index i means the same part in both lists.
  for (const auto& part : parts) initialLayout.push_back(part ? part->GetLocalPosition() : eng::Vector3{});
}

void ReusableMovingBackground2D::ResetBackground() {
  for (std::size_t i = 0; i < parts.size() && i < initialLayout.size(); ++i)
    if (eng::Transform* part = parts[i].Get()) part->SetLocalPosition(initialLayout[i]);
}

float ReusableMovingBackground2D::Spacing() const {
  if (partSpacing > 0) return partSpacing;
  if (initialLayout.size() < 2) return 1;
  float lo = initialLayout.front().x, hi = lo;
  for (const auto& p : initialLayout) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  // Parts starting at x = 0, 10 and 20 give (20 - 0) / 2 = 10, whatever their order in the list.
  // Parts all at one x would give 0, so 1 is used instead.
  const float spacing = (hi - lo) / static_cast<float>(initialLayout.size() - 1);
  return spacing > 0 ? spacing : 1;
}

float ReusableMovingBackground2D::RecycleX() {
  // With the flag set but no point assigned, the background's own x is used.
  if (useThresholdPoint)
    if (eng::Transform* point = thresholdPoint.Get()) return point->GetPosition().x;
  return GetPosition().x;
}

void ReusableMovingBackground2D::OnFrame() {
  if (!isMoving || parts.empty()) return;
  const float step = speed * eng::Time::deltaTime();
  for (const auto& ref : parts)
    if (eng::Transform* part = ref.Get()) part->SetPosition(part->GetPosition() - eng::Vector3{step, 0, 0});
  const float limit = RecycleX() - recycleDistance;
  const float spacing = Spacing();
  // One part at a time to the far end, the rearmost first, so the row keeps its spacing.
  for (std::size_t guard = 0; guard < parts.size(); ++guard) {
    eng::Transform* rear = nullptr;
    eng::Transform* front = nullptr;
    for (const auto& ref : parts) {
      eng::Transform* part = ref.Get();
      if (!part) continue;
      if (!rear || part->GetPosition().x < rear->GetPosition().x) rear = part;
      if (!front || part->GetPosition().x > front->GetPosition().x) front = part;
    }
    // With the recycle point at 0, a recycleDistance of 10 and a spacing of 10, the limit is -10:
    // of parts at -10.5, -0.5 and 9.5 the first goes to 19.5, and the next pass stops at -0.5. A
    // lone part is both rear and front and is never recycled.
    if (!rear || rear == front || rear->GetPosition().x >= limit) break;
    eng::Vector3 moved = rear->GetPosition();
    moved.x = front->GetPosition().x + spacing;
    rear->SetPosition(moved);
  }
}

}  // namespace Tools
