#pragma once
// The fuel race's bot rules. A bot alternates between collecting fuel in its zone (the stretch since its last
// checkpoint), standing on the called colour while the call counts down, and crossing to the next island by
// running off its edge with the jetpack; it stops when the race is decided or when it jumps onto the podium.
// Every decision is drawn from its fuel-race configuration, chosen again at each use by how many checkpoints
// it has passed against the player.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/events/subscriptions.h"
#include "game/racers/bots/bot_manager.h"

namespace Zarvik::Game {

class BotTrellonAdaptiveConfig;
class BotTrellonConfig;
class CharacterJetpackFuel;
class ITile;
class TileContent;

/// What the three active states share: the configuration, walking a path and the common handlers.
class BotManagerStateGameTrellon : public BotManager::BotManagerState {
 public:
  using BotManager::BotManagerState::BotManagerState;
  void OnEnter() override;
  void OnExit() override;

  /// Fetched on every entry.
  const BotTrellonAdaptiveConfig* adaptiveConfig = nullptr;
  /// The configuration for the bot's standing against the player now.
  const BotTrellonConfig& AIconfig() const;

  /// Where the bots look for fuel: the fuel of `zoneIndex` at rank `fuelIndex` of nearness to `position`, or
  /// none. The level's spawner unless a test puts its own.
  static std::function<CharacterJetpackFuel*(int zoneIndex, eng::Vector3 position, int fuelIndex)> closestFuel;

 protected:
  std::optional<std::vector<eng::Vector3>> TryCalculateMovementPath(eng::Vector3 target) const;
  /// Walks `path` to its end, one corner after the other, `index` the corner walked to.
  eng::Routine MoveByPath(const std::vector<eng::Vector3>& path, int& index);
  Character* Bot() const { return host->GetCharacter(); }

 private:
  void OnFinishedOnPedestalStartJump();
  void OnPickUpFuelForJetpack(float duration);
  void OnGameEnded();
  Kestrin::SubscriptionSet common;
  eng::Ref<Character> hooked;
};

class BotManagerStateGameTrellonCollectFuel : public BotManagerStateGameTrellon {
 public:
  using BotManagerStateGameTrellon::BotManagerStateGameTrellon;
  void OnEnter() override;
  void OnExit() override;

  /// Crosses when the configuration says the fuel is enough, else goes for fuel; draws anew every call.
  void MakeMoveDecision();
  void StartMoveToFuel();
  void TryStopMoveToFuelRoutine();

  int nextPointIndexInMoveToFuelPath = 0;
  std::vector<eng::Vector3> moveToFuelPath;
  eng::Ref<CharacterJetpackFuel> targetFuel;
  std::optional<eng::RoutineHandle> moveToFuelRoutine;

 private:
  eng::Routine MoveToFuelRoutine();
  CharacterJetpackFuel* TryGetTargetFuel() const;
  void ClearMoveToFuelData();
  void OnTik(int tik);
  void OnFuelRemoved(CharacterJetpackFuel* fuel);
  void OnFuelSpawned(CharacterJetpackFuel* fuel);
  Kestrin::SubscriptionSet listening;
  eng::Ref<Character> hooked;
};

class BotManagerStateGameTrellonMoveToCorrectTile : public BotManagerStateGameTrellon {
 public:
  using BotManagerStateGameTrellon::BotManagerStateGameTrellon;
  void OnEnter() override;
  void OnExit() override;

  void StartMoveToCorrectTile();
  void TryStopMoveToCorrectTile();
  /// The nearest tile (in 3D, ties in list order) of the called colour; none before the first call or when
  /// no tile carries it.
  std::optional<eng::Vector3> GetCorrectTileMovePoint() const;

  eng::Vector3 correctTilePoint{};
  int nextPointIndexInMoveToCorrectTilePath = 0;
  std::vector<eng::Vector3> moveToCorrectTilePath;
  std::optional<eng::RoutineHandle> moveToCorrectTileRoutine;

 private:
  eng::Routine MoveToCorrectTileRoutine();
  void OnCallStarted(const TileContent* content);
  Kestrin::SubscriptionSet listening;
  eng::Ref<Character> hooked;
};

class BotManagerStateGameTrellonMoveToNextStage : public BotManagerStateGameTrellon {
 public:
  using BotManagerStateGameTrellon::BotManagerStateGameTrellon;
  void OnEnter() override;
  void OnExit() override;

  /// The farthest tile ahead on the bot's island (local z along the track plus a jitter of ±0.1 drawn once
  /// per tile), among those more than twice the bot's stop offset ahead; none off an island.
  const ITile* TryGetLastTileOnIsland() const;

  bool isMovingToLastTilePoint = false;
  eng::Vector3 lastTilePoint{};
  int nextPointIndexInMoveToLastTilePath = 0;
  std::vector<eng::Vector3> moveToLastTilePath;

 private:
  eng::Routine MoveToNextStageRoutine();
  eng::Routine MoveToLastTileRoutine();
  eng::Routine MoveForwardRoutine();
  void OnStageReached();
  eng::Ref<Character> hooked;
};

class BotManagerStateGameTrellonBotLose : public BotManager::BotManagerState {
 public:
  using BotManager::BotManagerState::BotManagerState;
  void OnEnter() override;
};

class BotManagerStateGameTrellonBotFinishedOnPedestal : public BotManager::BotManagerState {
 public:
  using BotManager::BotManagerState::BotManagerState;
};

/// One bot's fuel-race states, made with its manager's first fuel race.
struct BotTrellonStates {
  explicit BotTrellonStates(BotManager* host)
      : stateGameTrellonCollectFuel(host),
        stateGameTrellonMoveToCorrectTile(host),
        stateGameTrellonMoveToNextStage(host),
        stateGameTrellonBotFinishedOnPedestal(host),
        stateGameTrellonBotLose(host) {}
  BotManagerStateGameTrellonCollectFuel stateGameTrellonCollectFuel;
  BotManagerStateGameTrellonMoveToCorrectTile stateGameTrellonMoveToCorrectTile;
  BotManagerStateGameTrellonMoveToNextStage stateGameTrellonMoveToNextStage;
  BotManagerStateGameTrellonBotFinishedOnPedestal stateGameTrellonBotFinishedOnPedestal;
  BotManagerStateGameTrellonBotLose stateGameTrellonBotLose;
};

}  // namespace Zarvik::Game
