#pragma once
// The power-ups' tuning. The tutorials read its default entry; the upgrade levels and their prices come with
// the power-up store.
#include "engine/assets/fields_fwd.h"
#include "framework/core/scriptable_manager.h"

namespace Zarvik::PowerUpSkin {

class PowerUpSettings {
 public:
  /// The first level number at which the start-of-level power-up choice is offered.
  int choiceOf3FromLevel = 1;
  /// The power-up choice tutorial is wanted at all.
  bool isChoiceOf3TutorialNeeded = true;
  /// Seconds after the countdown before the activation tutorial.
  float tutorialChoiceOf3ActivateButtonDelay = 1;
  static void DescribeFields(eng::Fields<PowerUpSettings>& f);
};

class PowerUpSettingsBatch : public Kestrin::IAutoLoadableScriptable {
 public:
  PowerUpSettings defaultSettings;
  static void DescribeFields(eng::Fields<PowerUpSettingsBatch>& f);
};

}  // namespace Zarvik::PowerUpSkin
