#pragma once
// The fill level of a racer's jetpack shown on its model: a colour that moves between the empty and the
// full hue, and a gauge whose blend shape fills. Both follow every change of the amount, burning included.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "framework/colors/material_hue_modificator.h"
#include "framework/core/base.h"

namespace eng {
class SkinnedMeshRenderer;
}  // namespace eng

namespace Zarvik::Game {

class CharacterJetpack;

class CharacterJetpackFuelIndicator : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterJetpackFuelIndicator)
  eng::Color minFuelColorHue = eng::Color::Red();
  eng::Color maxFuelColorHue = eng::Color::Green();

  /// The hue shown for a tank filled to this share (clamped to 0..1).
  float HueFor(float fuel01) const;
  void OnFuelAmountChanged();

  static void DescribeFields(eng::Fields<CharacterJetpackFuelIndicator>& f);

 protected:
  void OnCreated() override;

 private:
  std::unique_ptr<Kestrin::Utils::MaterialHueModificator> materialHueModificator;
  eng::Ref<CharacterJetpack> jetpack;
};

class CharacterJetpackFuelIndicatorBlendShape : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterJetpackFuelIndicatorBlendShape)
  void OnFuelAmountChanged();

 protected:
  void OnCreated() override;

 private:
  eng::Ref<CharacterJetpack> jetpack;
  eng::Ref<eng::SkinnedMeshRenderer> indicatorRenderer;
};

}  // namespace Zarvik::Game
