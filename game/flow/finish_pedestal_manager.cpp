/*
 * Asks the current engine for the podium on each call; without an engine the answer is null.
 */
#include "game/flow/finish_pedestal_manager.h"

#include "engine/core/engine.h"
#include "game/racers/finish_pedestal.h"

namespace Zarvik::Game {

FinishPedestal* FinishPedestalManager::GetFinishPedestal() const {
  auto* engine = eng::Engine::Current();
  return engine ? engine->FindObjectOfType<FinishPedestal>() : nullptr;
}

}  // namespace Zarvik::Game
