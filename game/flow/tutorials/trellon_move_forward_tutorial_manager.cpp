/*
 * Works out how much jetpack fuel crosses the gap between the first two islands and requests the
 * lesson once the player has that much. A generation reset in the mode's first level sets this
 * threshold and puts layer switches on the second island's tiles; later fuel changes are tested
 * against it. Starting the lesson, marking it shown or resetting another level of the mode ends
 * both subscriptions.
 */
#include "game/flow/tutorials/trellon_move_forward_tutorial_manager.h"

#include <cmath>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/tutorials/first_person_camera_layer_on_move_forward_trellon_tutorial.h"
#include "game/flow/tutorials/tutorial_conditions.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Quennet::Game {

using Zarvik::Game::GameEvents;

namespace {
/// The islands of the spawned level, when it stands on tiles and has a second island.
const Zarvik::Game::LevelTileIslandsCalculator* IslandsToCross() {
  auto* generation = Zarvik::Game::GenerationManager::GetInstance();
  auto* level = generation ? generation->TryGetSpawnedLevelWithTiles() : nullptr;
  const auto* islands = level ? level->GetTileIslandsCalculator() : nullptr;
  // Fewer than two islands counts as none, so callers can use indices 0 and 1 after a single null
  // check.
  return islands && islands->IslandsCount() >= 2 ? islands : nullptr;
}
}  // namespace

void TrellonMoveForwardTutorialManager::DescribeFields(eng::Fields<TrellonMoveForwardTutorialManager>& f) {
  f("neededFuelToMoveForward", &TrellonMoveForwardTutorialManager::neededFuelToMoveForward);
}

void TrellonMoveForwardTutorialManager::OnFirstFrame() { Subscribe(); }

void TrellonMoveForwardTutorialManager::Subscribe() {
  // Keeps a repeated call from adding both handlers twice.
  if (IsSubscribed()) return;
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&TrellonMoveForwardTutorialManager::OnAfterGenerationReset>(this))
      .Add(GameEvents::PlayerJetpackFuelChanged,
           Kestrin::Bind<&TrellonMoveForwardTutorialManager::OnPlayerJetpackFuelChanged>(this));
}

void TrellonMoveForwardTutorialManager::Unsubscribe() { listening.Clear(); }

bool TrellonMoveForwardTutorialManager::IsTutorialShown() {
  return TutorialConditions::IsFlagSet(Kestrin::PrefsKeys::ShowTrellonMoveForwardTutorialKey);
}

void TrellonMoveForwardTutorialManager::OnTutorialShown() {
  Unsubscribe();
  TutorialConditions::SetFlag(Kestrin::PrefsKeys::ShowTrellonMoveForwardTutorialKey);
}

bool TrellonMoveForwardTutorialManager::IsTrellon() { return TutorialConditions::IsInTrellonMode(); }

void TrellonMoveForwardTutorialManager::OnAfterGenerationReset() {
  // Other modes leave the subscriptions alone, so the lesson can still come if this mode is played
  // later.
  if (!IsTrellon()) return;
  if (TutorialConditions::LevelOfMode() != 1) {
    Unsubscribe();
    return;
  }
  neededFuelToMoveForward = CalculateFuelNeededToMoveForwardUtil();
  AddFirstPersonCameraLayerToTiles();
}

float TrellonMoveForwardTutorialManager::CalculateFuelNeededToMoveForwardUtil() {
  const auto* islands = IslandsToCross();
  if (!islands) {
    // A broken first level must not stop its reset: the lesson is skipped instead.
    eng::Log::Error("The first fuel-race level has no second island: no move-forward lesson.", GetGameObject());
    // No finite amount of fuel reaches infinity, so the fuel test keeps failing until another
    // reset replaces the threshold.
    return std::numeric_limits<float>::infinity();
  }
  const float speed = Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::Game::GameSettings>().characterSettings.jetpackMoveSpeed;
  const float gap = islands->GetIslandMinPointZ(1) - islands->GetIslandMaxPointZ(0);
  // A gap of 20 at speed 10 takes 2 seconds, and the margin makes it 2.1. The absolute value keeps
  // the time positive whichever way the level runs along z.
  return std::abs(gap / speed) * 1.05f;
}

void TrellonMoveForwardTutorialManager::AddFirstPersonCameraLayerToTiles() {
  const auto* islands = IslandsToCross();
  if (!islands) return;
  for (Zarvik::Game::ITile* tile : islands->GetTilesIsland(1)) {
    // A switch changes the layer of its own object and not of children, so it has to sit on the
    // object that holds the renderer.
    eng::GameObject* target = tile->tileRenderer ? tile->tileRenderer->GetGameObject() : tile->GetGameObject();
    Zarvik::FirstPersonCameraLayerOnMoveForwardTrellonTutorial::AddOnce(*target);
  }
}

void TrellonMoveForwardTutorialManager::OnPlayerJetpackFuelChanged(float available) {
  if (IsTrellon() && IsNeedToStartTutorial(available)) StartTutorial();
}

bool TrellonMoveForwardTutorialManager::IsNeedToStartTutorial(float available) {
  if (IsTutorialShown()) return false;
  // The fuel is compared as seconds of flight: with a threshold of 2.1, 2.0 is too little and 2.1
  // is enough.
  if (available < neededFuelToMoveForward) return false;
  auto* players = Zarvik::Game::PlayerManager::GetInstance();
  Zarvik::Game::Character* player = players ? players->character.Get() : nullptr;
  auto* respawn = player ? player->GetCharacterRespawn() : nullptr;
  // A missing player manager, character or respawn answers no, and the next fuel change asks
  // again.
  return respawn && respawn->GetRespawnZoneIndex() == 0;
}

void TrellonMoveForwardTutorialManager::StartTutorial() {
  Kestrin::Events::RequestShowTrellonMoveForwardTutorial.Call();
  Unsubscribe();
  // Stored on request and not when the lesson ends, so a level left during the lesson does not
  // teach it again.
  TutorialConditions::SetFlag(Kestrin::PrefsKeys::ShowTrellonMoveForwardTutorialKey);
}

}  // namespace Quennet::Game
