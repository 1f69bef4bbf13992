#pragma once
// The lookup from a currency type to its manager and its icon.
#include <stdexcept>
#include <string>

#include "framework/core/base.h"
#include "game/economy/in_game_currency_type.h"

namespace eng {
class Sprite;
}

namespace Zarvik::Game {

class ISoftCurrencyManager;

/// Raised for a currency type that has no manager; its text names the type's value.
class CurrencyNotImplementedException : public Kestrin::NotImplementedException {
 public:
  explicit CurrencyNotImplementedException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class SoftCurrenciesController {
 public:
  SoftCurrenciesController() = delete;

  /// The scene's manager of `currencyType` (none before it was created). A value outside the three types
  /// raises CurrencyNotImplementedException "Cannot find soft currency manager of currency type {0}.".
  static ISoftCurrencyManager* FindSoftCurrencyManager(InGameCurrencyType currencyType);
  /// The sprite of the first currency entry of the game settings for `currencyType`; std::out_of_range
  /// when none matches.
  static const eng::Sprite* FindCurrencySprite(InGameCurrencyType currencyType);
};

}  // namespace Zarvik::Game
