#pragma once
// The bots: one BotManager drives each bot's racer (game/racers/bots/bot_manager.h), and BotsManagers lists
// the racing ones.
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "game/racers/bots/bot_manager.h"

namespace Zarvik::Game {

class Character;

class BotsManagers : public Kestrin::BaseSingleton<BotsManagers> {
 public:
  ENG_COMPONENT(BotsManagers)
  /// Every bot manager whose object is active, in lookup order; looked up on every call.
  std::vector<BotManager*> GetActiveBotManagers() const;
  /// The racers of those managers, in the same order, leaving out racers whose object is inactive (a bot
  /// the level does not use, or one not shown yet).
  std::vector<Character*> GetActiveBots() const;
};

}  // namespace Zarvik::Game
