/*
 * Registers the components of the level-end multiplier pick, along with the soft currency reward
 * text, in the engine's type registry. The holder finds its runner, arrow and blocks through
 * references, so the types it points to are registered here with it.
 */
#include "game/economy/multiplier/multiplier_types.h"

#include "engine/assets/type_registry.h"
#include "game/economy/multiplier/character_running_multiplier_arrow_holder.h"
#include "game/economy/multiplier/finish_multiplier.h"
#include "game/economy/multiplier/finish_multiplier_arrow.h"
#include "game/economy/multiplier/finish_multiplier_character.h"
#include "game/economy/multiplier/soft_currency_reward_text.h"

namespace Zarvik {

void RegisterMultiplierTypes() {
  ENG_REGISTER_COMPONENT(Game::SoftCurrencyRewardText);
  ENG_REGISTER_COMPONENT(FinishMultiplierCharacter::CharacterRunningMultiplierArrowHolder);
  ENG_REGISTER_COMPONENT(FinishMultiplierCharacter::FinishMultiplier);
  ENG_REGISTER_COMPONENT(FinishMultiplierCharacter::FinishMultiplierArrow);
  ENG_REGISTER_COMPONENT(FinishMultiplierCharacter::FinishMultiplierCharacter);
}

}  // namespace Zarvik
