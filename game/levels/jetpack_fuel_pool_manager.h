#pragma once
// The pool of fuel pick-ups of the fuel race, made from the fuel template of the game settings. It is taken
// back only when a game state is left, not at every reset of a level.
#include <memory>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/pools/templates_pool.h"
#include "game/racers/character_jetpack_fuel.h"

namespace Zarvik::Game {

class JetpackFuelPoolManager : public Kestrin::BaseSingleton<JetpackFuelPoolManager> {
 public:
  ENG_COMPONENT(JetpackFuelPoolManager)
  /// None (logged at creation) when the game settings name no fuel template.
  Grotmar::TemplatesPool<CharacterJetpackFuel>* GetPool() { return pool.get(); }

 protected:
  void OnCreated() override;

 private:
  std::unique_ptr<Grotmar::TemplatesPool<CharacterJetpackFuel>> pool;
};

}  // namespace Zarvik::Game
