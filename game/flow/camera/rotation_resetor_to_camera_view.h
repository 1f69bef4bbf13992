#pragma once
// A billboard: keeps its object turned the way the camera follower is turned.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Global {

class RotationResetorToCameraView : public eng::Component {
 public:
  ENG_COMPONENT(RotationResetorToCameraView)

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  eng::Ref<eng::Transform> targetRotation;
};

}  // namespace Zarvik::Global
