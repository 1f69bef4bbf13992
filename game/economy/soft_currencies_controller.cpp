/*
 * Maps a currency type to its manager and to its icon. Both lookups throw for a type they do not
 * know, instead of returning null.
 */
#include "game/economy/soft_currencies_controller.h"

#include "framework/core/scriptable_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

// Null is still possible for a known type if GetInstance has no manager to give, so callers need
// to check.
ISoftCurrencyManager* SoftCurrenciesController::FindSoftCurrencyManager(InGameCurrencyType currencyType) {
  switch (currencyType) {
    case InGameCurrencyType::coins:
      return CoinsManager::GetInstance();
    case InGameCurrencyType::gems:
      return GemsManager::GetInstance();
    case InGameCurrencyType::bricks:
      return BricksManager::GetInstance();
  }
  // Reached by a value outside the three cases, such as a bad integer cast to the enum.
  throw CurrencyNotImplementedException("Cannot find soft currency manager of currency type " +
                                        std::to_string(static_cast<int>(currencyType)) + ".");
}

const eng::Sprite* SoftCurrenciesController::FindCurrencySprite(InGameCurrencyType currencyType) {
  const auto& settings = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>();
  // The first matching entry wins, and its sprite is returned even if null.
  for (const auto& info : settings.currencySettings.currencies)
    if (info.currencyType == currencyType) return info.currencySprite;
  throw std::out_of_range("Sequence contains no matching element: no currency entry of type " +
                          std::to_string(static_cast<int>(currencyType)) + " in the game settings.");
}

}  // namespace Zarvik::Game
