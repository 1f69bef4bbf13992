/*
 * Registers the bonus choice's card and screen as components and ties the screen's CheckContent to
 * content validation, so a screen with too many cards is refused there.
 */
#include "game/levels/choice/choice_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/ui/image.h"
#include "framework/buttons/base_button.h"
#include "game/levels/choice/game_choice_bonus_screen.h"

namespace Zarvik {

void RegisterChoiceTypes() {
  ENG_REGISTER_COMPONENT(GameChoiceBonus::GameChoiceBonusCard);
  ENG_REGISTER_COMPONENT(GameChoiceBonus::GameChoiceBonusScreen);
  eng::ContentValidation::AddComponentCheck<GameChoiceBonus::GameChoiceBonusScreen>(
      &GameChoiceBonus::GameChoiceBonusScreen::CheckContent);
}

}  // namespace Zarvik
