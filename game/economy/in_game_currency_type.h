#pragma once
// The three soft currencies, stored and written in content as their integer.
namespace Zarvik::Game {

enum class InGameCurrencyType : int { coins = 0, gems = 1, bricks = 2 };

}  // namespace Zarvik::Game
