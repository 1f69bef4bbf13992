#include "game/racers/bot_settings_manager.h"

#include "engine/assets/fields.h"

namespace Zarvik::Game {

bool BotSettingsManager::CanBotPickUpGems() {
  const BotSettingsManager* m = GetInstance();
  return m && m->canBotPickUpGems;
}

void BotSettingsManager::DescribeFields(eng::Fields<BotSettingsManager>& f) {
  f("canBotPickUpGems", &BotSettingsManager::canBotPickUpGems);
}

}  // namespace Zarvik::Game
