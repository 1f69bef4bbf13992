#pragma once
// An endless flat background: a row of parts sliding sideways at a steady speed; a part that has slid past the
// recycle point (the threshold point's x when one is used, else the background's own) by `recycleDistance`
// goes to the far end of the row. The layout the parts start with is kept for ResetBackground.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Tools {

class ReusableMovingBackground2D : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ReusableMovingBackground2D)

  /// The row, in any order.
  std::vector<eng::Ref<eng::Transform>> parts;
  /// World units per second; a positive speed slides the parts towards -x.
  float speed = 1;
  /// Distance between neighbouring parts; 0 takes it from the starting layout.
  float partSpacing = 0;
  /// How far behind the recycle point a part goes before it is moved to the far end.
  float recycleDistance = 10;
  bool isMoving = true;
  bool useThresholdPoint = false;
  eng::Ref<eng::Transform> thresholdPoint;

  /// Every part back to its starting local position.
  void ResetBackground();

  static void DescribeFields(eng::Fields<ReusableMovingBackground2D>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  float RecycleX();
  float Spacing() const;
  std::vector<eng::Vector3> initialLayout;
};

}  // namespace Tools
