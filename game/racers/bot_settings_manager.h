#pragma once
// The scene's way to the bots' tuning (AllBotSettings): the current level's entry, and in it a bot's
// settings by its index and the level's switches.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class AllBotSettings;
class BotSettings;

class BotSettingsManager : public Kestrin::BaseSingleton<BotSettingsManager> {
 public:
  ENG_COMPONENT(BotSettingsManager)

  /// From the settings registry at creation; tests may set it directly.
  const AllBotSettings* settings = nullptr;
  /// The answer of CanBotPickUpGems for a scene without AllBotSettings (a test scene).
  bool canBotPickUpGems = false;

  /// The settings of bot `botIndex` on the current level.
  const BotSettings& GetBotSettingsByBotIndex(int botIndex) const;
  bool CanBotPickUpPowerUpsOnCurrentLevel() const;
  /// The current level's gem switch of the scene's manager; false without one.
  static bool CanBotPickUpGems();

  static void DescribeFields(eng::Fields<BotSettingsManager>& f);

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Game
