#include "engine/render/sky_gradient.h"

#include "engine/assets/fields.h"

namespace eng {

// A pale horizon under a deeper blue, so a sky added without settings still reads as a sky.
SkyGradient::SkyGradient() { SetColors({0.78f, 0.88f, 0.98f, 1}, {0.32f, 0.55f, 0.86f, 1}); }

void SkyGradient::SetColors(Color bottom, Color top) {
  gradient_.SetKeys({{bottom, 0.0f}, {top, 1.0f}}, {{bottom.a, 0.0f}, {top.a, 1.0f}});
}

void SkyGradient::DescribeFields(Fields<SkyGradient>& f) { f("gradient", &SkyGradient::gradient_); }

}  // namespace eng
