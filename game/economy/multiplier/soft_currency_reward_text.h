#pragma once
// A reward label: an amount beside the icon of its currency (the running level's, or one set in content).
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"
#include "framework/layout/layout_groups.h"
#include "game/economy/in_game_currency_type.h"

namespace Zarvik::Game {

class SoftCurrencyRewardText : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(SoftCurrencyRewardText)

  eng::Ref<eng::Text> coinsCountText;
  eng::Ref<Kestrin::UI::IBaseLayoutGroup> coinsLayoutGroup;
  eng::Ref<eng::Image> coinsImage;
  /// Use `customType` instead of the level's currency (the bricks labels).
  bool customCurrency = false;
  InGameCurrencyType customType = InGameCurrencyType::coins;

  /// Nothing outside a game state.
  void SetCoinsCount(int count);
  /// Where the currency icon is, for bursts that start from it.
  eng::Vector3 GetCoinsAnimationPoint();
  /// Counts the label from `from` to `to` over `duration` seconds, each step rounded half to even.
  void AnimateCoinsCount(int from, int to, float duration, std::function<void()> onFinish);

  static void DescribeFields(eng::Fields<SoftCurrencyRewardText>& f);
};

}  // namespace Zarvik::Game
