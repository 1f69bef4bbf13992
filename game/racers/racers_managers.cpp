// The bots' managers: which bots race.
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"

namespace Zarvik::Game {

void BotManager::DescribeFields(eng::Fields<BotManager>& f) { f("character", &BotManager::character); }

std::vector<Character*> BotsManagers::GetActiveBots() const {
  std::vector<Character*> bots;
  if (auto* engine = eng::Engine::Current())
    for (BotManager* bot : engine->FindObjectsOfType<BotManager>())
      if (Character* c = bot->character.Get()) bots.push_back(c);
  return bots;
}

}  // namespace Zarvik::Game
