/*
 * Tells the engine which component, record and asset types the levels bring and which content
 * checks go with them. RegisterLevelsTypes is one straight run of calls: level templates, main
 * scene parts, tile contents, pooled tiles, scene managers, then the world map's data. The checks
 * are passed as function addresses, so adding one does not run it. Fields and rules stay with each
 * class; this function only names them.
 */
#include "game/levels/levels_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/levels/bonus_level_coins_resetor_manager.h"
#include "game/levels/game_choice_bonus_level_manager.h"
#include "game/levels/character_tile_interactor.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/colour_call/success_particle.h"
#include "game/levels/i_tile.h"
#include "game/levels/level_finish.h"
#include "game/levels/tile_content.h"
#include "game/levels/tile_shared_materials_manager.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/levels/level_game_choice_bonus.h"
#include "game/levels/level_trellon_infos.h"
#include "game/levels/location_settings.h"
#include "game/levels/mode_levels.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/levels/trellon/trellon_content_checks.h"
#include "game/levels/world_map_level_settings.h"

namespace Zarvik {

void RegisterLevelsTypes() {
  // Level templates: one root class per mode, and what the fuel race says of itself.
  ENG_REGISTER_COMPONENT(Game::LevelDefault);
  ENG_REGISTER_COMPONENT(Game::LevelDefaultWithPredefinedColors);
  ENG_REGISTER_COMPONENT(Game::LevelTrellonWithPredefinedColors);
  ENG_REGISTER_COMPONENT(Game::LevelDefaultTrivia);
  ENG_REGISTER_COMPONENT(Game::LevelArena);
  ENG_REGISTER_COMPONENT(Game::LevelBonus);
  ENG_REGISTER_COMPONENT(Game::LevelTrellon);
  ENG_REGISTER_COMPONENT(Game::LevelTipToe);
  ENG_REGISTER_COMPONENT(Game::LevelFallio);
  ENG_REGISTER_COMPONENT(Game::LevelPerfectMatch);
  // A choice between bonus levels rather than a level, but it derives from ILevel and so stands
  // among the level templates.
  ENG_REGISTER_COMPONENT(Game::LevelGameChoiceBonus);
  ENG_REGISTER_COMPONENT(Game::LevelTrellonInfos);
  ENG_REGISTER_COMPONENT(Game::JetpackFuelSpawnController);
  // The checks listed below name none of the Trellon classes; this function adds its own.
  Game::RegisterTrellonContentChecks();
  // ILevel is a base class without a registration line here; its check is added under the base
  // type, beside those of single level classes.
  eng::ContentValidation::AddComponentCheck<Game::ILevel>(&Game::ILevel::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::ILevelWithTiles>(&Game::ILevelWithTiles::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelDefaultTrivia>(&Game::LevelDefaultTrivia::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelDefault>(&Game::LevelDefault::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelTipToe>(&Game::LevelTipToe::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelFallio>(&Game::LevelFallio::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelPerfectMatch>(&Game::LevelPerfectMatch::CheckContent);
  eng::ContentValidation::AddComponentCheck<Game::LevelDefaultWithPredefinedColors>(
      &Game::LevelDefaultWithPredefinedColors::CheckContent);
  ENG_REGISTER_COMPONENT(Game::TilePredefinedColorEditorHelper);
  // The colour call and the win's burst, in the main scene.
  ENG_REGISTER_COMPONENT(Game::NextTileContentSelectManager);
  ENG_REGISTER_COMPONENT(Game::SuccessParticle);
  ENG_REGISTER_COMPONENT(Game::LevelFinish);
  ENG_REGISTER_COMPONENT(Game::LevelStart);
  // Tile contents, shared by levels and tile skins.
  ENG_REGISTER_RECORD(Game::TileContent);
  ENG_REGISTER_RECORD(Game::TileContentTrivia);
  // Settings are assets: they are registered with ENG_REGISTER_ASSET and checked through
  // AddAssetCheck, while scene and template classes use the component pair.
  ENG_REGISTER_ASSET(Game::TilesContentSettings);
  ENG_REGISTER_ASSET(Game::TilesContentSettingsTipToe);
  ENG_REGISTER_ASSET(Game::TilesContentSettingsTrivia);
  eng::ContentValidation::AddAssetCheck<Game::TilesContentSettings>(&Game::TilesContentSettings::CheckContent);
  // This check loads WorldMapLevelSettings, which is registered only further down. That order
  // works because the check is just handed over here and runs later.
  eng::ContentValidation::AddComponentCheck<Game::LevelGameChoiceBonus>(&Game::LevelGameChoiceBonus::CheckContent);
  // Pooled tiles, one template per kind and shape.
  ENG_REGISTER_COMPONENT(Game::TileRect);
  ENG_REGISTER_COMPONENT(Game::TileHex);
  ENG_REGISTER_COMPONENT(Game::TileBreakableRect);
  ENG_REGISTER_COMPONENT(Game::TileBreakableHex);
  ENG_REGISTER_COMPONENT(Game::TileFallioRect);
  ENG_REGISTER_COMPONENT(Game::TileFallioHex);
  ENG_REGISTER_COMPONENT(Game::TileTipToeRightRect);
  ENG_REGISTER_COMPONENT(Game::TileTipToeRightHex);
  // One check under the shared tile type; the tile classes above add none of their own.
  eng::ContentValidation::AddComponentCheck<Game::ITile>(&Game::ITile::CheckContent);
  ENG_REGISTER_COMPONENT(Game::TileSharedMaterialsManager);
  ENG_REGISTER_COMPONENT(Game::CharacterTileInteractor);
  // Scene managers of the main scene.
  ENG_REGISTER_COMPONENT(Game::GameChoiceBonusLevelManager);
  // Registering creates no pool: the manager makes it in OnCreated, from the game settings.
  ENG_REGISTER_COMPONENT(Game::JetpackFuelPoolManager);
  ENG_REGISTER_COMPONENT(GameBonus::BonusLevelCoinsResetorManager);
  // The world map's data.
  ENG_REGISTER_ASSET(Game::LocationSettings);
  // LevelGameChoiceBonus::CheckContent searches these lists too, so a mode missing from them
  // cannot be offered as a bonus.
  ENG_REGISTER_ASSET(WorldMap::WorldMapLevelSettings);
  eng::ContentValidation::AddAssetCheck<WorldMap::WorldMapLevelSettings>(&WorldMap::WorldMapLevelSettings::CheckContent);
}

}  // namespace Zarvik
