/*
 * Registers the component types that mark mode-only objects and those that show and hide them, two
 * per mode; the switching itself comes from the ModeStateHider template that each hider derives
 * from.
 */
#include "game/levels/mode_hiders.h"

namespace Zarvik {

// Hideable and hider are separate component types, so a new mode needs a line for both.
void RegisterModeHiders() {
  // Scenes mark mode-only objects with these and carry one hider per mode.
  ENG_REGISTER_COMPONENT(GameDefault::GameDefaultHideable);
  ENG_REGISTER_COMPONENT(GameDefault::GameDefaultHider);
  ENG_REGISTER_COMPONENT(GameArena::GameArenaHideable);
  ENG_REGISTER_COMPONENT(GameArena::GameArenaHider);
  ENG_REGISTER_COMPONENT(GameBonus::GameBonusHideable);
  ENG_REGISTER_COMPONENT(GameBonus::GameBonusHider);
  ENG_REGISTER_COMPONENT(PerfectMatch::GamePerfectMatchHideable);
  ENG_REGISTER_COMPONENT(PerfectMatch::GamePerfectMatchHider);
  ENG_REGISTER_COMPONENT(TipToe::GameTipToeHideable);
  ENG_REGISTER_COMPONENT(TipToe::GameTipToeHider);
  ENG_REGISTER_COMPONENT(GameDefaultTrivia::GameDefaultTriviaHideable);
  ENG_REGISTER_COMPONENT(GameDefaultTrivia::GameDefaultTriviaHider);
  ENG_REGISTER_COMPONENT(GameFallio::GameFallioHideable);
  ENG_REGISTER_COMPONENT(GameFallio::GameFallioHider);
  ENG_REGISTER_COMPONENT(GameTrellon::GameTrellonHideable);
  ENG_REGISTER_COMPONENT(GameTrellon::GameTrellonHider);
  // The bonus choice has enter and exit events of its own, so it takes the same pair.
  ENG_REGISTER_COMPONENT(GameChoiceBonus::GameChoiceBonusHideable);
  ENG_REGISTER_COMPONENT(GameChoiceBonus::GameChoiceBonusHider);
}

}  // namespace Zarvik
