#pragma once
// What the current level lets bots do. Stand-in until the bots' own settings arrive: one flag for every
// level, set on the scene's manager.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class BotSettingsManager : public Kestrin::BaseSingleton<BotSettingsManager> {
 public:
  ENG_COMPONENT(BotSettingsManager)

  /// Whether bots sweep gems off the course.
  bool canBotPickUpGems = false;

  /// The flag of the scene's manager; false without one.
  static bool CanBotPickUpGems();

  static void DescribeFields(eng::Fields<BotSettingsManager>& f);
};

}  // namespace Zarvik::Game
