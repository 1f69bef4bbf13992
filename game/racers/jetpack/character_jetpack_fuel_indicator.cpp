/*
 * Turns a jetpack's fuel share into something visible, through a material hue in one component and
 * a skinned mesh blend shape in the other. Each finds the jetpack among its parents on creation
 * and subscribes to its fuel event. The event only signals a change, so the handlers read the
 * current share back through Fuel01, which maps a missing jetpack or a NaN to 0 and clamps the
 * rest to 0..1.
 */
#include "game/racers/jetpack/character_jetpack_fuel_indicator.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/events/callback.h"
#include "framework/utils/extensions.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace Zarvik::Game {

namespace {
float Fuel01(const CharacterJetpack* jetpack) {
  if (!jetpack) return 0;
  const float f = jetpack->GetAvailableFuel01();
  // A tank of no size gives no share, never a NaN hue or weight.
  return f == f ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void CharacterJetpackFuelIndicator::DescribeFields(eng::Fields<CharacterJetpackFuelIndicator>& f) {
  f("minFuelColorHue", &CharacterJetpackFuelIndicator::minFuelColorHue)(
      "maxFuelColorHue", &CharacterJetpackFuelIndicator::maxFuelColorHue);
}

void CharacterJetpackFuelIndicator::OnCreated() {
  Base::OnCreated();
  // Without a renderer or a shared material no modificator is built, and OnFuelAmountChanged then
  // does nothing.
  if (auto* renderer = GetComponent<eng::Renderer>(); renderer && renderer->GetSharedMaterial())
    materialHueModificator = std::make_unique<Kestrin::Utils::MaterialHueModificator>(
        renderer->GetMaterial(), std::vector{Kestrin::Utils::MaterialHueModificatorParam::WithRim});
  jetpack = GetGameObject()->GetComponentInParent<CharacterJetpack>(true);
  if (CharacterJetpack* j = jetpack.Get()) j->onFuelAmountChanged.Add(Kestrin::Bind<&CharacterJetpackFuelIndicator::OnFuelAmountChanged>(this));
}

float CharacterJetpackFuelIndicator::HueFor(float fuel01) const {
  // The two colours are blended first and the hue is taken from the mix, so the hue does not move
  // evenly with the fuel. From pure red to pure green, a quarter tank mixes to (0.75, 0.25, 0), a
  // hue of about 0.056 rather than 0.083.
  return Extensions::GetHue01(eng::Color::Lerp(minFuelColorHue, maxFuelColorHue, std::clamp(fuel01, 0.0f, 1.0f)));
}

void CharacterJetpackFuelIndicator::OnFuelAmountChanged() {
  if (materialHueModificator) materialHueModificator->ModifyMaterialHue01(HueFor(Fuel01(jetpack.Get())));
}

void CharacterJetpackFuelIndicatorBlendShape::OnCreated() {
  Base::OnCreated();
  indicatorRenderer = GetComponent<eng::SkinnedMeshRenderer>();
  jetpack = GetGameObject()->GetComponentInParent<CharacterJetpack>(true);
  if (CharacterJetpack* j = jetpack.Get())
    j->onFuelAmountChanged.Add(Kestrin::Bind<&CharacterJetpackFuelIndicatorBlendShape::OnFuelAmountChanged>(this));
}

void CharacterJetpackFuelIndicatorBlendShape::OnFuelAmountChanged() {
  // Shape 0 takes a weight in percent, so a share of 0.25 becomes 25.
  if (eng::SkinnedMeshRenderer* r = indicatorRenderer.Get()) r->SetBlendShapeWeight(0, Fuel01(jetpack.Get()) * 100);
}

}  // namespace Zarvik::Game
