#pragma once
// A bar that shows a value from 0 to 1: the loading screen's, the stores' and the location progress.
#include "framework/core/base.h"

namespace Zarvik::Global::UI {

class IProgressBar : public Kestrin::Core::Base {
 public:

  virtual float GetProgress01() = 0;
  /// 0 is empty, 1 full; what a value outside that does is the bar's own affair.
  virtual void SetProgress01(float progress) = 0;

 protected:
  IProgressBar() = default;
};

}  // namespace Zarvik::Global::UI
