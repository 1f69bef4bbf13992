/*
 * Progress and fill amount are the same number, so neither method converts it.
 */
#include "game/flow/progress_bar_fill.h"

namespace Zarvik::Global::UI {

float ProgressBarFill::GetProgress01() { return GetFillAmount(); }

void ProgressBarFill::SetProgress01(float progress) { SetFillAmount(progress); }

}  // namespace Zarvik::Global::UI
