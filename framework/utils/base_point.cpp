/*
 * Binds the stored keys of both pose types to their members, so a key and its member must change
 * together.
 */
#include "framework/utils/base_point.h"

#include "engine/assets/fields.h"

namespace Kestrin::Utils {

void BasePoint::DescribeFields(eng::Fields<BasePoint>& f) {
  f("position", &BasePoint::position)("rotation", &BasePoint::rotation);
}

void BaseEulerPoint::DescribeFields(eng::Fields<BaseEulerPoint>& f) {
  f("position", &BaseEulerPoint::position)("eulerRotation", &BaseEulerPoint::eulerRotation);
}

}  // namespace Kestrin::Utils
