/*
 * Lights, blinks and raises one multiplier block through tweens that write to its materials and
 * position. OnCreated records the resting position and the number's dark colour, and later resets
 * and fades work from those. Every fade ends in SetMultiplierFade, which drives the block's
 * highlight and its number together.
 */
#include "game/economy/multiplier/finish_multiplier.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/core/scene.h"

namespace Zarvik::FinishMultiplierCharacter {
namespace {

const int kOverrideColorLerp = eng::PropertyToID("_OverrideColorLerp");

/// A float tween for this block's sequences, written through `set`.
eng::Tween Lerp(FinishMultiplier* block, float from, float to, float duration, void (FinishMultiplier::*set)(float)) {
  // The getter and setter share this value, so it must live on the heap as long as the tween holds
  // them.
  auto value = std::make_shared<float>(from);
  eng::Ref<FinishMultiplier> ref(block);
  return eng::Engine::Current()
      ->Tweens()
      .To([value] { return *value; },
          [value, ref, set](float v) {
            *value = v;
            // The tween can outlast the block, so the block is looked up again on each step.
            if (auto* b = ref.Get()) (b->*set)(v);
          },
          to, duration)
      .SetTarget(block);
}

}  // namespace

void FinishMultiplier::DescribeFields(eng::Fields<FinishMultiplier>& f) {
  f("multiplier", &FinishMultiplier::multiplier)(
      "playerSnapPoint", &FinishMultiplier::playerSnapPoint)("multiplierNumberRenderer",
                                                             &FinishMultiplier::multiplierNumberRenderer)(
      "multiplierNumberColor", &FinishMultiplier::multiplierNumberColor);
}

void FinishMultiplier::OnCreated() {
  Base::OnCreated();
  // The arrow's cast sees only the "Store" layer, so a block is always put there.
  if (const int store = eng::Layers::NameToLayer("Store"); store >= 0) GetGameObject()->SetLayer(store);
  startPosition = GetPosition();
  _renderer = GetGameObject()->GetComponent<eng::Renderer>();
  // Without a number renderer or material the dark colour stays at its default, white.
  if (auto* number = multiplierNumberRenderer.Get()) {
    if (auto* material = number->GetSharedMaterial()) multiplierNumberStartColor = material->GetColor();
  }
}

void FinishMultiplier::ResetMultiplier() {
  SetPosition(startPosition);
  SetMultiplierFade(0);
  if (auto* number = multiplierNumberRenderer.Get()) {
    if (auto* material = number->GetMaterial()) material->SetColor(multiplierNumberStartColor);
  }
}

// fade_ keeps the unscaled value while the material gets 0.7 of it: 0.5 is stored as 0.5 and
// written as 0.35.
void FinishMultiplier::SetMultiplierFade(float lerp01) {
  fade_ = lerp01;
  if (auto* own = _renderer.Get()) {
    if (auto* material = own->GetMaterial()) material->SetFloat(kOverrideColorLerp, lerp01 * MultiplierFadeLerp01);
  }
  SetMultiplierNumberFade(lerp01);
}

void FinishMultiplier::SetMultiplierNumberFade(float lerp01) {
  auto* number = multiplierNumberRenderer.Get();
  auto* material = number ? number->GetMaterial() : nullptr;
  if (!material) return;
  // The clamp keeps the number between its two colours. At 0.25, a channel going from 0.2 to 1.0
  // becomes 0.2 + 0.8 * 0.25 = 0.4.
  const float t = std::clamp(lerp01, 0.0f, 1.0f);
  const eng::Color& a = multiplierNumberStartColor;
  const eng::Color& b = multiplierNumberColor;
  material->SetColor(
      {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t});
}

// Running sequences are ended first, so a fade in and a fade out never write to the same block
// together.
void FinishMultiplier::AnimateFade(float from, float to) {
  KillSequences(false);
  SetMultiplierFade(from);
  Sequence({Lerp(this, from, to, 0.1f, &FinishMultiplier::SetMultiplierFade)});
}

void FinishMultiplier::AnimateFadeIn() { AnimateFade(0, 1); }
void FinishMultiplier::AnimateFadeOut() { AnimateFade(1, 0); }

// Three sequences run side by side. Scaling and blinking take 3 * (0.2 + 0.2) = 1.2 s; the rise
// takes 0.4 + 0.3 + 0.8 = 1.5 s and carries the callback, so the callback comes after the last
// blink.
void FinishMultiplier::AnimatePickUp(std::function<void()> onFinish) {
  KillSequences(false);
  Sequence({Scale(MoveUpScale, 0.2f), Scale(1.0f, 0.2f)}).SetLoops(3);
  Sequence({Lerp(this, 0, 1, 0.2f, &FinishMultiplier::SetMultiplierFade),
            Lerp(this, 1, 0, 0.2f, &FinishMultiplier::SetMultiplierFade)})
      .SetLoops(3);
  // The target is fixed here from the current position, so a second pick-up without a reset would
  // climb another 0.4.
  const eng::Vector3 raised = GetPosition() + GetTransform()->Up() * MoveUpOffset;
  Sequence({Delay(0.4f), Move(raised, 0.3f).SetEase(eng::Ease::InSine), Delay(0.8f),
            OnFinish([done = std::move(onFinish)] {
              if (done) done();
            })});
}

}  // namespace Zarvik::FinishMultiplierCharacter
