/*
 * Gives the scene access to the bots' tuning: it fetches the settings asset once at creation and
 * answers from it, or from fallbacks when there is none.
 */
#include "game/racers/bot_settings_manager.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "game/racers/bots/bot_settings.h"

namespace Zarvik::Game {

void BotSettingsManager::OnCreated() {
  BaseSingleton::OnCreated();
  // Settings assigned before creation win over the registry's asset.
  if (settings) return;
  try {
    // Just the address is kept, so the asset has to outlive this component.
    settings = &Kestrin::ScriptableManager::GetSettingsAsset<AllBotSettings>();
  } catch (const std::out_of_range&) {
    // A scene made in code runs without the bots' settings; the bots then race on defaults.
    settings = nullptr;
  }
}

const BotSettings& BotSettingsManager::GetBotSettingsByBotIndex(int botIndex) const {
  if (!settings) {
    // Static, so the returned reference stays valid after the call; callers such as BotManager
    // keep its address.
    static const BotSettings defaults;
    eng::Log::Error("BotSettingsManager: no AllBotSettings in the resources; the bot uses default settings", this);
    return defaults;
  }
  return settings->GetCurrentLevelBotSettingsByBotIndex(botIndex);
}

bool BotSettingsManager::CanBotPickUpPowerUpsOnCurrentLevel() const {
  return settings && settings->CanBotPickUpPowerUpsOnCurrentLevel();
}

bool BotSettingsManager::CanBotPickUpGems() {
  const BotSettingsManager* m = GetInstance();
  if (!m) return false;
  return m->settings ? m->settings->CanBotPickUpGems() : m->canBotPickUpGems;
}

void BotSettingsManager::DescribeFields(eng::Fields<BotSettingsManager>& f) {
  f("canBotPickUpGems", &BotSettingsManager::canBotPickUpGems);
}

}  // namespace Zarvik::Game
