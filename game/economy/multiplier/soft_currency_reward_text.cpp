/*
 * Shows an amount of soft currency with the icon that belongs to it. A currency is chosen first,
 * then the icon, the number and the row's layout are updated in that order. Counting takes the
 * same path, as each tween step calls SetCoinsCount, so outside a game state an animated label
 * stays as unchanged as a plain one.
 */
#include "game/economy/multiplier/soft_currency_reward_text.h"

#include "game/economy/soft_currencies_controller.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/global_game_manager.h"

namespace Zarvik::Game {

void SoftCurrencyRewardText::DescribeFields(eng::Fields<SoftCurrencyRewardText>& f) {
  f("coinsCountText", &SoftCurrencyRewardText::coinsCountText)(
      "coinsLayoutGroup", &SoftCurrencyRewardText::coinsLayoutGroup)("coinsImage", &SoftCurrencyRewardText::coinsImage)(
      "customCurrency", &SoftCurrencyRewardText::customCurrency)("customType", &SoftCurrencyRewardText::customType);
}

void SoftCurrencyRewardText::SetCoinsCount(int count) {
  auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager || !manager->IsGameState()) return;
  // The IsGameState check above is what allows TryGetGameState to be used here without a null
  // check.
  const InGameCurrencyType type = customCurrency ? customType : manager->TryGetGameState()->GetCurrencyType();
  if (auto* image = coinsImage.Get()) {
    // A currency with no entry in the settings throws here; an entry without a sprite leaves the
    // old icon.
    if (const eng::Sprite* sprite = SoftCurrenciesController::FindCurrencySprite(type)) image->sprite = sprite;
  }
  if (auto* text = coinsCountText.Get()) text->SetText(std::to_string(count));
  if (auto* layout = coinsLayoutGroup.Get()) layout->UpdateLayout();
}

eng::Vector3 SoftCurrencyRewardText::GetCoinsAnimationPoint() {
  auto* image = coinsImage.Get();
  return image ? image->GetTransform()->GetPosition() : GetPosition();
}

void SoftCurrencyRewardText::AnimateCoinsCount(int from, int to, float duration, std::function<void()> onFinish) {
  // Shared by the tween's getter and setter, which outlive this call. It keeps the unrounded
  // value, so rounding never builds up between steps.
  auto value = std::make_shared<float>(static_cast<float>(from));
  eng::Ref<SoftCurrencyRewardText> ref(this);
  auto count = eng::Engine::Current()
                   ->Tweens()
                   .To([value] { return *value; },
                       [value, ref](float v) {
                         *value = v;
                         if (auto* label = ref.Get()) label->SetCoinsCount(static_cast<int>(std::nearbyint(v)));
                       },
                       static_cast<float>(to), duration)
                   .SetTarget(this);
  Sequence({count, OnFinish([done = std::move(onFinish)] {
              if (done) done();
            })});
}

}  // namespace Zarvik::Game
