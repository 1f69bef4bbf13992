/*
 * Registers the components for the player's own name and for random names and flags.
 * FakePlayerNameManager needs its namespace spelled out because it lives in Plinsey, while the
 * others are in Zarvik.
 */
#include "game/economy/player_name/player_name_types.h"

#include "engine/assets/type_registry.h"
#include "game/economy/player_name/fake_player_name_manager.h"
#include "game/economy/player_name/fake_player_name_widgets.h"
#include "game/economy/player_name/random_name_and_country_manager.h"

namespace Zarvik {

void RegisterPlayerNameTypes() {
  ENG_REGISTER_COMPONENT(Plinsey::FakePlayerNameManager);
  ENG_REGISTER_COMPONENT(FakePlayerNameInputField);
  ENG_REGISTER_COMPONENT(FakePlayerNameMeshText);
  ENG_REGISTER_COMPONENT(RandomNameAndCountryManager);
  ENG_REGISTER_COMPONENT(RandomNameOnEnable);
  ENG_REGISTER_COMPONENT(RandomCountryOnEnable);
}

}  // namespace Zarvik
