#pragma once
// A camera background that fills the view with a vertical colour gradient instead of the clear colour.
// The back end draws it for a camera whose object carries an enabled one (Camera::Sky()), before anything else.
//   {"$type": "SkyGradient", "gradient": {"colorKeys": [{"color": {...}, "time": 0}, ...], "alphaKeys": [...]}}
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"

namespace eng {

class SkyGradient : public Component {
 public:
  ENG_COMPONENT(SkyGradient)

  SkyGradient();

  /// Time 0 is the bottom edge of the camera's view, 1 the top.
  const Gradient& GetGradient() const { return gradient_; }
  void SetGradient(Gradient gradient) { gradient_ = std::move(gradient); }
  /// A two-key gradient from `bottom` to `top`.
  void SetColors(Color bottom, Color top);
  Color BottomColor() const { return gradient_.Evaluate(0); }
  Color TopColor() const { return gradient_.Evaluate(1); }
  /// The colour at a height of the view, 0 at the bottom edge and 1 at the top.
  Color Evaluate(float viewportY) const { return gradient_.Evaluate(viewportY); }

  static void DescribeFields(Fields<SkyGradient>& f);

 private:
  Gradient gradient_;
};

}  // namespace eng
