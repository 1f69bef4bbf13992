#pragma once
// A fuel pick-up of the fuel race, lent by the fuel pool. Spawning and picking it up come with the fuel race.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/pools/templates_pool.h"

namespace Zarvik::Game {

class CharacterJetpackFuel : public Kestrin::Core::Base, public Grotmar::ITemplatePoolElement {
 public:
  ENG_COMPONENT(CharacterJetpackFuel)
  void OnRetrievedFromPool() override {}
  void OnReturnedToPool() override {}
};

}  // namespace Zarvik::Game
