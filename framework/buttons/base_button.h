#pragma once
// Tappable controls: the button's own image is the hit area, `target` is what the player sees move or
// change colour. Every animation is a sequence owned by the button, so disabling the button stops it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/call_list.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "framework/core/base.h"
#include "framework/values/once_cached_value.h"

namespace eng {
class Graphic;
class Sprite;
}  // namespace eng

namespace Kestrin::UI {

/// Press, unpress and click of a button, plus the refusal shake, the endless pulse and the show or hide
/// animations. The own image and `target` are required configuration; nothing is checked.
class BaseButton : public Core::Base,
                   public eng::IPointerDownHandler,
                   public eng::IPointerUpHandler,
                   public eng::IPointerClickHandler {
 public:
  /// Id of the endless pulse sequence.
  static constexpr const char* PulsingSequenceID = "pulse";
  /// Id of the refusal shake sequence.
  static constexpr const char* ShakeSequenceID = "shake";

  /// The graphic that is animated; a component on an object other than the button's own.
  eng::Ref<Core::Base> target;
  /// Called in order on every click; may be empty. Code adds its handlers here.
  std::vector<std::function<void()>> onClick;
  /// The calls content binds to the click (its field "onClick"), run after the handlers above unless one
  /// of them destroyed the button.
  eng::CallList onClickCalls;

  /// The UI image on the button's own object, looked up on first use and kept.
  eng::Image* image();

  /// Whether the own image is a raycast target, i.e. whether the button receives pointer notices.
  bool IsInteractable();
  void SetIsInteractable(bool interactable);

  void OnPointerClick(const eng::PointerEventData& data) override;
  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;

  /// The refusal shake for an action that is not available now. Always comes to rest at the anchored X
  /// the button had before its first shake.
  virtual void Shake();
  /// Starts the endless pulse of the target's scale between 1 and `scaleFactor`, `time` seconds each way.
  virtual void Pulse(float scaleFactor, float time);
  /// Stops the pulse and puts the target's scale back to 1.
  virtual void StopPulse();
  /// Fades the target in from alpha 0 after `delay`; the button takes no clicks until it is done.
  virtual void AnimateFadeShow(float delay, float showTime);
  /// Scales the target from 0 to 1 after `delay`, then runs `onFinish` when given; no clicks until then.
  virtual void AnimateScaleShow(float delay, float showTime, eng::Ease ease, std::function<void()> onFinish = {});
  /// Scales the target from 1 to 0 after `delay`. The button is interactable again at the end.
  virtual void AnimateScaleHide(float delay, float hideTime, eng::Ease ease);

  /// The resting look of the kind; runs whenever the button is enabled.
  virtual void ResetButton() = 0;
  virtual void AnimatePress() = 0;
  virtual void AnimateUnpress() = 0;

  static void DescribeFields(eng::Fields<BaseButton>& f);

 protected:
  /// The shake's base: the button's anchored X at the first request, kept for the button's life.
  class ShakeCachedValue : public Utils::OnceCachedValue<float> {
   public:
    explicit ShakeCachedValue(BaseButton& button) : button_(button) {}

   protected:
    float CalculateValue() override { return button_.GetAnchoredPositionX(); }

   private:
    BaseButton& button_;
  };

  void OnCreated() override;
  void OnEnabled() override;
  void OnDestroyed() override {}

  /// Restarts the one-tween "press" sequence; the tween has no ease of its own.
  void RunPressTween(eng::Tween tween);

 private:
  /// Kills every sequence where it stands and blocks clicks; the caller then sets the start look.
  void BeginShowHide();
  /// Waits `delay`, plays `tween`, then unblocks clicks and runs `onFinish`.
  void FinishShowHide(float delay, eng::Tween tween, std::function<void()> onFinish);

  eng::Ref<eng::Image> cachedImage;
  std::unique_ptr<ShakeCachedValue> shakeCachedValue;
};

/// Tints the target while pressed.
class ButtonColor : public BaseButton {
 public:
  ENG_COMPONENT(ButtonColor)
  static constexpr const char* PressSequenceID = "press";

  eng::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
  /// Taken from the target when the button is created.
  eng::Color normalColor = eng::Color::White();

  void ResetButton() override;
  void AnimatePress() override;
  void AnimateUnpress() override;

  static void DescribeFields(eng::Fields<ButtonColor>& f);

 protected:
  void OnCreated() override;
};

/// Swaps the target image's sprite while pressed, at once; the target must carry a UI image.
class ButtonImage : public BaseButton {
 public:
  ENG_COMPONENT(ButtonImage)

  const eng::Sprite* normalImage = nullptr;
  const eng::Sprite* pressedImage = nullptr;

  void ResetButton() override;
  void AnimatePress() override;
  void AnimateUnpress() override;

  static void DescribeFields(eng::Fields<ButtonImage>& f);

 protected:
  void OnCreated() override;

 private:
  void SetTargetSprite(const eng::Sprite* sprite);
};

/// Sinks the target to anchored (0, 0) while pressed; `offset` is where it rests.
class ButtonPress : public BaseButton {
 public:
  ENG_COMPONENT(ButtonPress)
  static constexpr const char* PressSequenceID = "press";

  eng::Vector2 offset{0, 0};

  void ResetButton() override;
  void AnimatePress() override;
  void AnimateUnpress() override;

  static void DescribeFields(eng::Fields<ButtonPress>& f);
};

/// Shrinks the target while pressed.
class ButtonScale : public BaseButton {
 public:
  ENG_COMPONENT(ButtonScale)
  static constexpr const char* PressSequenceID = "press";

  float scaleOnPress = 0.8f;

  void ResetButton() override;
  void AnimatePress() override;
  void AnimateUnpress() override;

  static void DescribeFields(eng::Fields<ButtonScale>& f);
};

/// A graphic whose colour follows the activated flag of an InactiveButtonColor.
struct StateDependableGraphic {
  eng::Ref<eng::Graphic> graphic;
  eng::Color activeColor = eng::Color::White();
  eng::Color inactiveColor = eng::Color::White();

  static void DescribeFields(eng::Fields<StateDependableGraphic>& f);
};

/// An image whose sprite follows the activated flag of an InactiveButtonColor.
struct StateDependableImageGraphic {
  eng::Ref<eng::Image> image;
  const eng::Sprite* activeSprite = nullptr;
  const eng::Sprite* inactiveSprite = nullptr;

  static void DescribeFields(eng::Fields<StateDependableImageGraphic>& f);
};

/// Two objects of which exactly one is shown, by the activated flag of an InactiveButtonColor.
struct StateDependableObject {
  eng::Ref<eng::GameObject> activeSceneObject;
  eng::Ref<eng::GameObject> inactiveSceneObject;

  static void DescribeFields(eng::Fields<StateDependableObject>& f);
};

/// A tinting button with an activated or deactivated look. The look does not block clicks: the click
/// handler decides (for example by shaking the button).
class InactiveButtonColor : public ButtonColor {
 public:
  ENG_COMPONENT(InactiveButtonColor)

  bool isButtonActivated = false;
  std::vector<StateDependableGraphic> colorGraphics;
  std::vector<StateDependableImageGraphic> imageGraphics;
  std::vector<StateDependableObject> activeInactiveObjects;

  /// Stores the flag and applies the matching look to every entry, colours, then sprites, then objects.
  void SetIsButtonActivated(bool activated);
  bool IsButtonActivated() const { return isButtonActivated; }

  /// The colour button's reset, then the stored activated look.
  void ResetButton() override;

  static void DescribeFields(eng::Fields<InactiveButtonColor>& f);
};

}  // namespace Kestrin::UI
