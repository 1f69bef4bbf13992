/*
 * Switches between two camera setups and fades a backdrop sprite between them. Enable and Disable
 * change the default camera's culling mask and the second camera's object together. Activation
 * enables first and then fades in, while deactivation fades out first and disables only as the
 * last step of its sequence. The camera and sprite references are checked before use, so one left
 * unset skips its own part and the rest still runs.
 */
#include "game/flow/camera/first_person_camera.h"

#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global {

void FirstPersonCamera::OnCreated() {
  using S = FirstPersonCamera;
  listening.Add(GlobalEvents::RequestFirstPersonCameraActivation, Kestrin::Bind<&S::ActivateFirstPersonCamera>(this))
      .Add(GlobalEvents::RequestFirstPersonCameraActivationWithParameters,
           Kestrin::Bind<&S::OnRequestFirstPersonCameraActivationWithParameters>(this))
      .Add(GlobalEvents::RequestFirstPersonCameraDeactivation, Kestrin::Bind<&S::DeactivateFirstPersonCamera>(this));
  // Starts from the off state without a fade, whatever alpha, masks or active flag the scene was
  // saved with.
  SetBackgroundAlpha(0);
  Disable();
}

void FirstPersonCamera::OnDestroyed() { listening.Clear(); }

void FirstPersonCamera::Enable() {
  enabled = true;
  // The default camera is not switched off: it goes on with this mask in place of its own until
  // Disable puts the usual one back.
  if (eng::Camera* c = defaultCamera.Get()) c->SetCullingMask(firstPersonCameraLayerMask);
  if (eng::Camera* c = firstPersonCamera.Get()) c->GetGameObject()->SetActive(true);
}

void FirstPersonCamera::Disable() {
  enabled = false;
  if (eng::Camera* c = defaultCamera.Get()) c->SetCullingMask(defaultCameraLayerMask);
  if (eng::Camera* c = firstPersonCamera.Get()) c->GetGameObject()->SetActive(false);
}

float FirstPersonCamera::GetBackgroundAlpha() const {
  const eng::SpriteRenderer* sprite = fadeBackgroundSprite.Get();
  // Without a sprite this gives 0, so a deactivation still runs its sequence and reaches Disable.
  return sprite ? sprite->GetColor().a : 0;
}

void FirstPersonCamera::SetBackgroundAlpha(float alpha) {
  eng::SpriteRenderer* sprite = fadeBackgroundSprite.Get();
  if (!sprite) return;
  eng::Color c = sprite->GetColor();
  c.a = alpha;
  sprite->SetColor(c);
}

void FirstPersonCamera::AnimateBackgroundFade(float from, float to, std::function<void()> onFinish) {
  if (eng::SpriteRenderer* sprite = fadeBackgroundSprite.Get()) sprite->GetGameObject()->SetActive(true);
  // The start is the value passed in, not the sprite's present alpha, and the length is fixed: 0
  // to 0.6 and 0.3 to 0 both take 0.2 seconds.
  eng::Tween fadeTween = eng::Engine::Current()->Tweens().To(
      [from] { return from; }, [this](float a) { SetBackgroundAlpha(a); }, to, FadeTime);
  std::vector<eng::Tween> steps{fadeTween};
  if (onFinish) steps.push_back(OnFinish(std::move(onFinish)));
  Sequence(steps).SetUpdate(true);
}

// Every request first drops the running fade and its pending switch-off: otherwise an activation during a
// fade-out would end with the camera off under a visible backdrop.
void FirstPersonCamera::ActivateFirstPersonCamera() { OnRequestFirstPersonCameraActivationWithParameters(fade); }

void FirstPersonCamera::OnRequestFirstPersonCameraActivationWithParameters(float alpha) {
  KillSequences(false);
  Enable();
  AnimateBackgroundFade(0, alpha);
}

void FirstPersonCamera::DeactivateFirstPersonCamera() {
  KillSequences(false);
  // Starts from the present alpha, so a fade-in broken off at 0.3 goes down from 0.3 without a
  // jump.
  AnimateBackgroundFade(GetBackgroundAlpha(), 0, [this] { Disable(); });
}

void FirstPersonCamera::DescribeFields(eng::Fields<FirstPersonCamera>& f) {
  using S = FirstPersonCamera;
  f("defaultCameraLayerMask", &S::defaultCameraLayerMask)("firstPersonCameraLayerMask", &S::firstPersonCameraLayerMask)(
      "defaultCamera", &S::defaultCamera)("firstPersonCamera", &S::firstPersonCamera)("fade", &S::fade)(
      "fadeBackgroundSprite", &S::fadeBackgroundSprite);
}

}  // namespace Zarvik::Global
