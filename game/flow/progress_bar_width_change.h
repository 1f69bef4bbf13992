#pragma once
// A bar drawn as the width of its own rect, from `startWidth` at 0 to `endWidth` at 1.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/flow/i_progress_bar.h"

namespace Zarvik::Global::UI {

class ProgressBarWidthChange : public IProgressBar {
 public:
  ENG_COMPONENT(ProgressBarWidthChange)

  float startWidth = 0;
  float endWidth = 0;

  /// The rect width mapped from [startWidth, endWidth] to [0, 1], not clamped. Equal ends give a non-finite
  /// value. Kestrin::NullReferenceException without a rect transform.
  float GetProgress01() override;
  /// Width startWidth + (endWidth - startWidth) x progress, not clamped; the height stays.
  /// Kestrin::InvalidCastException without a rect transform.
  void SetProgress01(float progress) override;

  static void DescribeFields(eng::Fields<ProgressBarWidthChange>& f);
};

}  // namespace Zarvik::Global::UI
