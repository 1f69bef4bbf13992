#pragma once
// On/off switches. IBaseToggleButton keeps its own flag and reports each flip; the older family keeps
// none and reads the setting it stands for each time. The knob and holder looks run as sequences of the
// knob and holder components themselves, not of the toggle.
#include <functional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "framework/core/base.h"

namespace eng {
class Sprite;
}

namespace Kestrin::UI {

/// A switch with its own flag. A click inverts the flag, animates to it, then raises `toggleEvent`.
/// Nothing is shown on enabling: the owner sets the first look with SetIsOn.
class IBaseToggleButton : public Core::Base, public eng::IPointerClickHandler {
 public:
  /// Called in order with the new state after each click; may be empty.
  std::vector<std::function<void(bool)>> toggleEvent;
  bool isOn = false;

  bool IsOn() const { return isOn; }
  /// Stores the flag and shows it at once; raises no event.
  void SetIsOn(bool on);

  void OnPointerClick(const eng::PointerEventData& data) override;

  /// Shows `on` at once.
  virtual void AnimateForceIsOn(bool on) = 0;
  /// Animates to `on`.
  virtual void AnimateIsOn(bool on) = 0;

  static void DescribeFields(eng::Fields<IBaseToggleButton>& f);

 protected:
  void OnCreated() override;
};

/// The colours, positions and timing of a sliding knob on a coloured holder, shared by the two knob
/// switches; `kob` and `holder` are required.
struct KnobLook {
  static constexpr float AnimationTime = 0.125f;
  static constexpr eng::Ease AnimationEase = eng::Ease::InSine;

  eng::Ref<Core::Base> kob;
  eng::Color kobToogleOffColor{77.0f / 255.0f, 78.0f / 255.0f, 86.0f / 255.0f, 1.0f};
  eng::Color kobToogleOnColor = eng::Color::White();
  eng::Vector2 kobToogleOffPosition{};
  eng::Vector2 kobToogleOnPosition{};
  eng::Ref<Core::Base> holder;
  eng::Color holderToogleOffColor = eng::Color::White();
  eng::Color holderToogleOnColor{98.0f / 255.0f, 214.0f / 255.0f, 65.0f / 255.0f, 1.0f};

  /// Kills the knob's and holder's running looks where they stand, then animates or sets the look of `on`.
  void ShowKnob(bool on, bool animated);
};

/// A switch drawn as a knob sliding along a holder.
class ColorToggleButton : public IBaseToggleButton, public KnobLook {
 public:
  ENG_COMPONENT(ColorToggleButton)

  void AnimateForceIsOn(bool on) override { ShowKnob(on, false); }
  void AnimateIsOn(bool on) override { ShowKnob(on, true); }

  static void DescribeFields(eng::Fields<ColorToggleButton>& f);
};

}  // namespace Kestrin::UI

namespace Kestrin::UI::Deprecated {

/// A switch for a setting that lives elsewhere: subclasses read it in IsToogleOn and flip it in
/// OnToogle. Enabling shows the setting at once; a click flips it and animates to what it reads after.
class BaseToogleButton_Deprecated : public Core::Base, public eng::IPointerClickHandler {
 public:
  void OnPointerClick(const eng::PointerEventData& data) override;

  /// Flips the setting.
  virtual void OnToogle() = 0;
  /// Reads the setting afresh.
  virtual bool IsToogleOn() = 0;
  virtual void AnimateToogleOnForce() = 0;
  virtual void AnimateToogleOffForce() = 0;
  virtual void AnimateToogleOn() = 0;
  virtual void AnimateToogleOff() = 0;

  static void DescribeFields(eng::Fields<BaseToogleButton_Deprecated>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  eng::Image* OwnImage();

  eng::Ref<eng::Image> cachedImage;
};

/// Shows the setting by swapping the sprite of `image` (any UI image, not necessarily the own one).
class ImageToogleButton_Deprecated : public BaseToogleButton_Deprecated {
 public:
  eng::Ref<eng::Image> image;
  const eng::Sprite* turnOnSprite = nullptr;
  const eng::Sprite* turnOffSprite = nullptr;

  void AnimateToogleOnForce() override;
  void AnimateToogleOffForce() override;
  void AnimateToogleOn() override;
  void AnimateToogleOff() override;

  static void DescribeFields(eng::Fields<ImageToogleButton_Deprecated>& f);
};

/// Shows the setting as a knob sliding along a holder, with the same look as ColorToggleButton.
class SimpleToogleButton_Deprecated : public BaseToogleButton_Deprecated, public KnobLook {
 public:
  void AnimateToogleOnForce() override { ShowKnob(true, false); }
  void AnimateToogleOffForce() override { ShowKnob(false, false); }
  void AnimateToogleOn() override { ShowKnob(true, true); }
  void AnimateToogleOff() override { ShowKnob(false, true); }

  static void DescribeFields(eng::Fields<SimpleToogleButton_Deprecated>& f);
};

}  // namespace Kestrin::UI::Deprecated
