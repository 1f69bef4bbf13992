#pragma once
// A bar drawn as the fill amount of the UI image on its own object.
#include "engine/assets/type_registry.h"
#include "game/flow/i_progress_bar.h"

namespace Zarvik::Global::UI {

class ProgressBarFill : public IProgressBar {
 public:
  ENG_COMPONENT(ProgressBarFill)

  /// The image's fill amount as it is. Kestrin::NotImplementedException without an image on the object.
  float GetProgress01() override;
  /// Writes the fill amount unchanged. Kestrin::NotImplementedException without an image on the object.
  void SetProgress01(float progress) override;
};

}  // namespace Zarvik::Global::UI
