#pragma once
// A second camera that draws chosen layers over a faded backdrop, switched on by request (the skin store,
// the lessons). The backdrop fades on real time, so slow motion does not slow it.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

namespace Zarvik::Global {

class FirstPersonCamera : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FirstPersonCamera)

  int defaultCameraLayerMask = -1;
  int firstPersonCameraLayerMask = -1;
  eng::Ref<eng::Camera> defaultCamera;
  eng::Ref<eng::Camera> firstPersonCamera;
  /// Backdrop alpha of a plain activation.
  float fade = 0.6f;
  eng::Ref<eng::SpriteRenderer> fadeBackgroundSprite;

  /// Seconds of every backdrop fade.
  static constexpr float FadeTime = 0.2f;

  bool IsFirstPersonCameraEnabled() const { return enabled; }
  float GetBackgroundAlpha() const;

  static void DescribeFields(eng::Fields<FirstPersonCamera>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void ActivateFirstPersonCamera();
  void OnRequestFirstPersonCameraActivationWithParameters(float alpha);
  void DeactivateFirstPersonCamera();
  void Enable();
  void Disable();
  void SetBackgroundAlpha(float alpha);
  void AnimateBackgroundFade(float from, float to, std::function<void()> onFinish = {});

  bool enabled = false;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
