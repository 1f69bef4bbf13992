/*
 * Puts the content types of the framework, the game and the meta rooms in place through one list
 * of calls, run top to bottom. It keeps no state and returns nothing, so each area's own function
 * decides what is registered.
 */
#include "game/game_types.h"

#include "framework/core/framework_types.h"
#include "game/economy/economy_types.h"
#include "game/economy/lobby_rewards_types.h"
#include "game/flow/camera/camera_types.h"
#include "game/flow/flow_types.h"
#include "game/flow/world_map/world_map_types.h"
#include "game/flow/screens/screens_types.h"
#include "game/flow/settings/settings_types.h"
#include "game/flow/tutorials/tutorials_types.h"
#include "game/levels/levels_types.h"
#include "game/levels/choice/choice_types.h"
#include "game/levels/locations/locations_types.h"
#include "game/levels/mode_hiders.h"
#include "game/quests/quests_types.h"
#include "game/racers/racers_types.h"
#include "game/skins/skins_types.h"
#include "meta/meta_types.h"

namespace Zarvik {

void RegisterGameTypes() {
  // The framework goes first because game components build on its classes, as the screens do on
  // CanvasElement.
  Kestrin::RegisterFrameworkTypes();
  // Each area adds its registration function to this list as its first content types arrive.
  RegisterFlowTypes();
  RegisterCameraTypes();
  // Declared in the world map's header, which has no registration function under its own name.
  RegisterLobbyTypes();
  RegisterFlowScreensTypes();
  RegisterSettingsTypes();
  RegisterTutorialsTypes();
  RegisterLevelsTypes();
  RegisterRacersTypes();
  RegisterEconomyTypes();
  RegisterLobbyRewardTypes();
  RegisterQuestTypes();
  RegisterSkinsTypes();
  RegisterModeHiders();
  RegisterLocationsTypes();
  // This also attaches the content check of the bonus-choice screen, so that check is known only
  // after this call.
  RegisterChoiceTypes();
  Orlesk::RegisterMetaTypes();
}

}  // namespace Zarvik
