/*
 * Makes the racers' classes known to the engine's type registry, then attaches the checks that
 * validate their authored content. Components, assets and plain records each go through their own
 * macro. The checks are tied to a type by template argument, and some are added through helper
 * functions that group a whole area. Everything happens in one explicit call, so none of these
 * types is registered from here until RegisterRacersTypes has run.
 */
#include "game/racers/racers_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/racers/animation/character_animator.h"
#include "game/racers/animation/character_ragdoll_presets.h"
#include "game/racers/animation/racer_animation_checks.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots/bot_content_checks.h"
#include "game/racers/bots/bot_settings.h"
#include "game/racers/bots/bot_shown_particle.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/character/character_freeze_visual.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/fallio_character_shadow.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character/racer_content_checks.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/course/course_content_checks.h"
#include "game/racers/course/rotator.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/freeze/freeze_bots_manager.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/jetpack/character_jetpack_fuel_indicator.h"
#include "game/racers/level_booster_selection.h"
#include "game/racers/obstacles/course_objects.h"
#include "game/racers/obstacles/obstacles.h"
#include "game/racers/player/player_dev_keys.h"
#include "game/racers/player_manager.h"
#include "game/racers/power_up_visuals/bomb.h"
#include "game/racers/power_up_visuals/power_up_visuals.h"

namespace Zarvik {

void RegisterRacersTypes() {
  // A racer and its parts, placed in the main scene for the player and the bots.
  ENG_REGISTER_COMPONENT(Game::Character);
  // Several visuals look for this component or for the character on their own object or a parent,
  // so these parts have to sit at or above the visuals in the racer's hierarchy.
  ENG_REGISTER_COMPONENT(Game::CharacterMovement);
  ENG_REGISTER_COMPONENT(Game::CharacterTurnController);
  ENG_REGISTER_COMPONENT(Game::CharacterRespawn);
  ENG_REGISTER_COMPONENT(Game::CharacterGroundPoint);
  ENG_REGISTER_COMPONENT(Game::CharacterFreezeVisual);
  ENG_REGISTER_COMPONENT(Game::FallioCharacterShadow);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpack);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackModel);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackParticle);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackFuelIndicator);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackFuelIndicatorBlendShape);
  // BaseballBatVisual hooks the bat's events from below, so the two types are used together.
  ENG_REGISTER_COMPONENT(Game::BaseballBat);
  // Spins pick-ups and course decorations.
  ENG_REGISTER_COMPONENT(::Tools::Rotator);
  ENG_REGISTER_COMPONENT(Game::BombThrower);
  ENG_REGISTER_COMPONENT(Game::CharacterAnimator);
  ENG_REGISTER_COMPONENT(Game::CharacterAnimatorCallback);
  ENG_REGISTER_COMPONENT(Game::CharacterRagdollPresets);
  ENG_REGISTER_COMPONENT(Game::RandomBotMeshOnEnable);
  // Power-up visuals on the racer's model.
  ENG_REGISTER_COMPONENT(Game::BaseballBatVisual);
  ENG_REGISTER_COMPONENT(Game::BombPowerUpTrajectoryVisulizator);
  ENG_REGISTER_COMPONENT(Game::GiantShields);
  ENG_REGISTER_COMPONENT(Game::RunballPowerUpScaler);
  ENG_REGISTER_COMPONENT(Game::PogoJumpVisualStick);
  ENG_REGISTER_COMPONENT(Game::PogoJumpStickShadow);
  // Unlike the visuals above, this one hooks no events; it works from its own movement and starts
  // afresh whenever it is enabled.
  ENG_REGISTER_COMPONENT(Game::RunballRotation);
  // It subscribes to the hit events when created, so hits show particles only where an instance
  // exists.
  ENG_REGISTER_COMPONENT(Game::CharactersHitParticlesManager);
  // The bomb asks this singleton which racer is the player's; without an instance it treats every
  // racer as a rival.
  ENG_REGISTER_COMPONENT(Game::PlayerManager);
  ENG_REGISTER_COMPONENT(Game::PlayerDevKeys);
  // BotsManagers finds these by type through the engine and reads the racer from each, so no
  // separate list of bots has to be kept up.
  ENG_REGISTER_COMPONENT(Game::BotManager);
  ENG_REGISTER_COMPONENT(Game::BotsManagers);
  ENG_REGISTER_COMPONENT(Game::BotSettingsManager);
  ENG_REGISTER_COMPONENT(Game::BotsNavigation);
  ENG_REGISTER_COMPONENT(Game::BotShownParticle);
  ENG_REGISTER_COMPONENT(Game::FreezeBotsManager);
  // The bots' tuning.
  ENG_REGISTER_ASSET(Game::AllBotSettings);
  ENG_REGISTER_ASSET(Game::BotSettingsBatch);
  ENG_REGISTER_ASSET(Game::BotSettings);
  ENG_REGISTER_ASSET(Game::BotTrellonAdaptiveConfig);
  ENG_REGISTER_ASSET(Game::BotTrellonConfig);
  // Course objects on level templates.
  ENG_REGISTER_COMPONENT(Game::FinishPedestal);
  // A record is a plain structure nested in another type's data, neither a component nor an asset,
  // so it is registered under its own kind along with its owner.
  ENG_REGISTER_RECORD(Game::FinishPedestal::PedestalInfo);
  ENG_REGISTER_COMPONENT(Game::IRandomPointsHolder);
  ENG_REGISTER_COMPONENT(Game::CharacterCheckpointTrigger);
  ENG_REGISTER_COMPONENT(Game::CharacterRespawnTrigger);
  ENG_REGISTER_COMPONENT(Game::Turn);
  ENG_REGISTER_COMPONENT(Game::CharacterFinishTrigger);
  ENG_REGISTER_COMPONENT(Game::CharacterFallOutTrigger);
  ENG_REGISTER_COMPONENT(Game::CharacterSecondFloorTrigger);
  ENG_REGISTER_COMPONENT(Game::LevelBoosterSelection);
  ENG_REGISTER_ASSET(Game::PowerUpCollection);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackFuel);
  // Despite a name that reads like an interface, it is registered as a component in the same way
  // as the concrete obstacles.
  ENG_REGISTER_COMPONENT(Game::IObstacle);
  ENG_REGISTER_COMPONENT(Game::ObstacleWithDirection);
  ENG_REGISTER_COMPONENT(Game::AirbagObstacle);
  ENG_REGISTER_COMPONENT(Game::PressureBallObstacle);
  ENG_REGISTER_COMPONENT(Game::CheckpointFlag);
  // Pooled effects.
  ENG_REGISTER_COMPONENT(Game::BombExplosionParticle);
  ENG_REGISTER_COMPONENT(Game::CharactersHitParticle);
  // A bomb returns itself to the pool after exploding, so its state has to be renewed on retrieval
  // and not only on creation.
  ENG_REGISTER_COMPONENT(Game::Bomb);
  // The template argument picks the type to be checked and the function does the checking, so the
  // two have to agree on that type.
  eng::ContentValidation::AddComponentCheck<Game::Character>(&Game::CheckCharacterContent);
  eng::ContentValidation::AddComponentCheck<Game::CharacterMovement>(&Game::CheckCharacterMovementContent);
  // GameSettings is only given checks here, not registered. It gets two of them, one for the
  // jetpack and one for the bomb.
  eng::ContentValidation::AddAssetCheck<Game::GameSettings>(&Game::CheckJetpackSettings);
  eng::ContentValidation::AddComponentCheck<Game::CharacterAnimator>(&Game::CheckCharacterAnimatorContent);
  eng::ContentValidation::AddComponentCheck<Game::CharacterRagdollPresets>(&Game::CheckCharacterRagdollPresetsContent);
  eng::ContentValidation::AddComponentCheck<Game::AirbagObstacle>(&Game::CheckAirbagContent);
  // In play the bomb accepts a zero speed by landing at once and an empty curve by descending in a
  // straight line, so neither raises an error there.
  eng::ContentValidation::AddAssetCheck<Game::GameSettings>(&Game::CheckBombSettings);
  Game::AddCourseContentChecks();
  // From here some checks belong to the asset classes themselves, so a change to such a class's
  // fields can be matched by its check in the same place.
  eng::ContentValidation::AddAssetCheck<Game::AllBotSettings>(&Game::AllBotSettings::CheckContent);
  eng::ContentValidation::AddAssetCheck<Game::BotSettings>(&Game::BotSettings::CheckContent);
  Game::RegisterBotContentChecks();
  eng::ContentValidation::AddAssetCheck<Game::BotTrellonConfig>(&Game::BotTrellonConfig::CheckContent);
  eng::ContentValidation::AddAssetCheck<Game::BotTrellonAdaptiveConfig>(&Game::BotTrellonAdaptiveConfig::CheckContent);
}

}  // namespace Zarvik
