/*
 * Progress and rect width are converted into each other by one linear rule.
 */
#include "game/flow/progress_bar_width_change.h"

#include "engine/assets/fields.h"
#include "framework/utils/extensions.h"

namespace Zarvik::Global::UI {

float ProgressBarWidthChange::GetProgress01() { return Extensions::Remap(GetRectWidth(), startWidth, endWidth, 0, 1); }

void ProgressBarWidthChange::SetProgress01(float progress) {
  // With widths 20 and 220, progress 0.25 gives 20 + 200 x 0.25 = 70, which the getter maps back
  // to 0.25.
  SetRectWidth(startWidth + (endWidth - startWidth) * progress);
}

void ProgressBarWidthChange::DescribeFields(eng::Fields<ProgressBarWidthChange>& f) {
  f("startWidth", &ProgressBarWidthChange::startWidth)("endWidth", &ProgressBarWidthChange::endWidth);
}

}  // namespace Zarvik::Global::UI
