#pragma once
// One multiplier block under the level-end arrow: its factor, where the runner stands on it, and its light.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "framework/core/base.h"

namespace Zarvik::FinishMultiplierCharacter {

class FinishMultiplier : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishMultiplier)

  /// The block's highlight strength when fully lit.
  static constexpr float MultiplierFadeLerp01 = 0.7f;
  /// How far the chosen block rises, along its up axis.
  static constexpr float MoveUpOffset = 0.4f;
  static constexpr float MoveUpScale = 1.0f;

  int multiplier = 1;
  eng::Ref<eng::Transform> playerSnapPoint;
  eng::Ref<eng::Renderer> multiplierNumberRenderer;
  /// The number's colour when the block is lit.
  eng::Color multiplierNumberColor{1, 1, 1, 1};
  /// World position when created.
  eng::Vector3 startPosition{};
  /// The number's colour when dark, read when created.
  eng::Color multiplierNumberStartColor{1, 1, 1, 1};

  int GetMultiplier() const { return multiplier; }
  eng::Transform* GetPlayerSnapPoint() const { return playerSnapPoint.Get(); }
  /// Back to its place, dark.
  void ResetMultiplier();
  /// `lerp01` 0 dark, 1 lit; the block's own highlight and its number follow.
  void SetMultiplierFade(float lerp01);
  void SetMultiplierNumberFade(float lerp01);
  /// From dark to lit in 0.1 s (always from the end value, not from the current light).
  void AnimateFadeIn();
  void AnimateFadeOut();
  /// Pulses, blinks three times and rises; `onFinish` runs 1.5 s after the call. The block stays raised
  /// and dark until the next reset.
  void AnimatePickUp(std::function<void()> onFinish);

  /// The highlight last written to the block's own material (for views and checks).
  float GetHighlight() const { return fade_; }

  static void DescribeFields(eng::Fields<FinishMultiplier>& f);

 protected:
  void OnCreated() override;

 private:
  void AnimateFade(float from, float to);
  eng::Ref<eng::Renderer> _renderer;
  float fade_ = 0;
};

}  // namespace Zarvik::FinishMultiplierCharacter
