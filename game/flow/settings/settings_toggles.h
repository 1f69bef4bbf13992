#pragma once
// The four switches of the settings column and pop-up: sound and haptics, each drawn as a swapped sprite or
// as a sliding knob. Each writes the new value before asking for the haptic and the click, so the feedback
// follows the state just chosen; without the service behind it a switch reads off.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "framework/buttons/toggle_buttons.h"

namespace Zarvik::Global::UI {

/// Sound on a sprite switch.
class SoundImageToogleButton : public Kestrin::UI::Deprecated::ImageToogleButton_Deprecated {
 public:
  ENG_COMPONENT(SoundImageToogleButton)

  void OnToogle() override;
  bool IsToogleOn() override;

  static void DescribeFields(eng::Fields<SoundImageToogleButton>& f);
};

/// Sound on a knob switch.
class SoundSimpleToogleButton : public Kestrin::UI::Deprecated::SimpleToogleButton_Deprecated {
 public:
  ENG_COMPONENT(SoundSimpleToogleButton)

  void OnToogle() override;
  bool IsToogleOn() override;

  static void DescribeFields(eng::Fields<SoundSimpleToogleButton>& f);
};

/// Haptics on a sprite switch that also tints its image by state.
class VibrationImageToogleButton : public Kestrin::UI::Deprecated::ImageToogleButton_Deprecated {
 public:
  ENG_COMPONENT(VibrationImageToogleButton)

  eng::Color toggleOnColor = eng::Color::White();
  eng::Color toggleOffColor = eng::Color::White();

  void OnToogle() override;
  bool IsToogleOn() override;
  void AnimateToogleOnForce() override;
  void AnimateToogleOffForce() override;
  void AnimateToogleOn() override;
  void AnimateToogleOff() override;

  static void DescribeFields(eng::Fields<VibrationImageToogleButton>& f);
};

/// Haptics on a knob switch.
class VibrationSimpleToogleButton : public Kestrin::UI::Deprecated::SimpleToogleButton_Deprecated {
 public:
  ENG_COMPONENT(VibrationSimpleToogleButton)

  void OnToogle() override;
  bool IsToogleOn() override;

  static void DescribeFields(eng::Fields<VibrationSimpleToogleButton>& f);
};

}  // namespace Zarvik::Global::UI
