// The bots' managers: which bots race.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"

namespace Zarvik::Game {

// Without a running engine the list is empty rather than an error, so callers can loop over it
// directly.
std::vector<BotManager*> BotsManagers::GetActiveBotManagers() const {
  auto* engine = eng::Engine::Current();
  return engine ? engine->FindObjectsOfType<BotManager>() : std::vector<BotManager*>{};
}

std::vector<Character*> BotsManagers::GetActiveBots() const {
  std::vector<Character*> bots;
  // Managers whose racer is unset or inactive in the hierarchy are passed over, so every pointer
  // returned is usable.
  for (BotManager* bot : GetActiveBotManagers())
    if (Character* c = bot->character.Get(); c && c->GetGameObject()->IsActiveInHierarchy()) bots.push_back(c);
  return bots;
}

}  // namespace Zarvik::Game
