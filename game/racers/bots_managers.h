#pragma once
// The bots: one BotManager drives each bot's racer (its rules per mode come with the racers' own work), and
// BotsManagers lists the racing ones.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class Character;

/// The controller of one bot's racer.
class BotManager : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BotManager)
  eng::Ref<Character> character;
  static void DescribeFields(eng::Fields<BotManager>& f);
};

class BotsManagers : public Kestrin::BaseSingleton<BotsManagers> {
 public:
  ENG_COMPONENT(BotsManagers)
  /// The racers of every bot controller whose object is active, in lookup order; looked up on every call.
  std::vector<Character*> GetActiveBots() const;
};

}  // namespace Zarvik::Game
