#pragma once
// Drives the player's racer. Control, camera-facing news and the player's events come with the racers' own
// work; the flow reads which racer is the player's.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class Character;

class PlayerManager : public Kestrin::BaseSingleton<PlayerManager> {
 public:
  ENG_COMPONENT(PlayerManager)
  eng::Ref<Character> character;
  static void DescribeFields(eng::Fields<PlayerManager>& f);
};

}  // namespace Zarvik::Game
