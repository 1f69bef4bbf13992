/*
 * Lists the events once, in a macro that takes another macro X, and hands the list to
 * KESTRIN_DECLARE_HUB, which declares the hub GameEvents from it. In each row the first argument
 * is the event's name and the rest are the types its handlers receive; a row with a name alone
 * passes nothing. A class joins an event with += and a bound method and leaves with -= and the
 * same binding, as GenerationManager does for Generation and ExitGameState. Each row but the last
 * must end in a backslash, with nothing after it, or the macro stops there.
 */
#pragma once
// The hub of one level's life: entering and leaving a game state, the reset sequence, start, success and
// failure, racer news, quests, the start-of-level power-up choice and the colour call. Parameters follow each
// name; objects travel as pointers to what the scene or a settings asset owns.
#include <vector>

#include "engine/math/vector.h"
#include "framework/events/hub.h"

namespace Zarvik {
// The fixed underlying type makes the enum complete here, so OnQuestProgression can pass it by
// value without its enumerators. The definition must name int as well, or it conflicts with this
// line.
enum class QuestType : int;
enum class PowerUpType : int;
// An incomplete type is enough for the pointer in QuestClaimed; being a pointer to const, it lets
// a handler read the claimed quest but not change it.
struct Quest;
}  // namespace Zarvik

namespace Zarvik::Game {

// The raw pointer says nothing about how long the character lives, so a handler that keeps it past
// the call has to clear it before the character is destroyed.
class Character;
// The pick-up event passes the character first, then the fuel; the two InController events pass
// the fuel alone, without saying which character is concerned.
class CharacterJetpackFuel;
// SetTrackNextTileWithContentTilesContent passes two separate vectors whose types do not force
// equal lengths, so code that walks both by one index must compare the sizes first.
class TileContent;
// Travels as a vector of non-const pointers: copying the vector copies the pointers alone, so a
// write through an element reaches the shared object.
struct PowerUpSelectionDisplayData;

// clang-format off
#define ZARVIK_GAME_EVENTS_HUB(X)                                                          \
  X(OnQuestProgression, QuestType, int)                                                    \
  X(OnQuestCompleted, int)                                                                 \
  X(OnEnterQuestList)                                                                      \
  X(OnRefreshQuestUI)                                                                      \
  X(QuestClaimed, const Quest*)                                                            \
  X(BotFinishRotateAround, Character*)                                                     \
  X(BotFallOut)                                                                            \
  X(CharacterBeforeRespawn, Character*, int)                                               \
  X(CharacterPickUpJetpackFuel, Character*, CharacterJetpackFuel*)                         \
  X(FinishPedestalLimitReached)                                                            \
  X(EnterGameState)                                                                        \
  X(PostEnterGameState)                                                                    \
  X(ExitGameState)                                                                         \
  X(LevelIncreased)                                                                        \
  X(WatchAdsToPlayLevelSkipped)                                                            \
  X(BeforeGenerationReset)                                                                 \
  X(Generation)                                                                            \
  X(AfterGenerationPreReset)                                                               \
  X(AfterGenerationReset)                                                                  \
  X(AfterGenerationPostReset)                                                              \
  X(GameStarted)                                                                           \
  X(GameSucceed)                                                                           \
  X(GameLosed)                                                                             \
  X(JetpackFuelSpawnedInController, CharacterJetpackFuel*)                                 \
  X(JetpackFuelRemovedInController, CharacterJetpackFuel*)                                 \
  X(PlayerHitByObstacle, eng::Vector3)                                                     \
  X(PlayerHitByCharacter, eng::Vector3)                                                    \
  X(PlayerHitAnotherCharacter, eng::Vector3)                                               \
  X(PlayerJetpackFuelChanged, float)                                                       \
  X(PlayerJumped)                                                                          \
  X(PlayerRespawned)                                                                       \
  X(PlayerFinishRotateAround)                                                              \
  X(PlayerFallOut)                                                                         \
  X(PlayerEnterGiantState)                                                                 \
  X(PlayerExitGiantState)                                                                  \
  X(StartUpPowerUpConfirm, PowerUpType)                                                    \
  X(StartUpPowerUpActivationRequest)                                                       \
  X(StartUpPowerUpHasBeenReset)                                                            \
  X(StartUpPowerUpSelectedOnUI, PowerUpType)                                               \
  X(StartUpPowerUpInitializeUIRequest, std::vector<PowerUpSelectionDisplayData*>)          \
  X(StartUpPowerSelectionStarted)                                                          \
  X(NoThanksPowerUpSelectionOnStart)                                                       \
  X(SetTrackNextTileWithContentTilesContent, std::vector<const TileContent*>, std::vector<int>) \
  X(RequestTrackNextTileWithContent)                                                       \
  X(RequestStopTrackNextTileWithContent)                                                   \
  X(StartTrackNextTileWithContent, const TileContent*)                                     \
  X(TrackTikNextTileWithContent, int)                                                      \
  X(FinishTrackNextTileWithContent, const TileContent*)
// clang-format on

KESTRIN_DECLARE_HUB(GameEvents, ZARVIK_GAME_EVENTS_HUB);

}  // namespace Zarvik::Game
