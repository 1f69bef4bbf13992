#pragma once
// One bot's controller. After each level reset it waits for the countdown, shows its racer during the
// countdown's search (the last bot first, bot 0 last), and just before the countdown ends it plays the rules
// of the level's mode through the Character interface, as the player's controller does for the player.
// It also holds what the rule states share: following a navigation path, the horizontal direction, where
// the bot stands against the player and the finish, and the rubber band that puts a bot not far enough
// ahead of the player back near the player.
//
// The manager's object marks the bot's start pose and stays active while its racer is hidden: the
// countdown's delay and every routine run on the manager.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"
#include "game/racers/bots/bot_settings.h"
#include "game/racers/character/callback_list.h"

namespace eng {
class Collider;
}  // namespace eng

namespace Zarvik::Game {

class Character;
class ITile;
struct BotTrellonStates;

class BotManager : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BotManager)

  using BotManagerState = Kestrin::StateMachineState<BotManager>;

  class BotManagerStateDisabled : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
  };
  class BotManagerStateStop : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
  };
  class BotManagerStateWaitForCountdown : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;
    void OnCountdownStart();
    void OnCountdownFinish();
    void ActivateBot();
    bool IsNeedToActivateJetpackOnTrellon() const;
  };

  /// The tiles race and trivia: head for a tile of the called colour or a wrong one near, judge whether the
  /// walk is worth it, stand, decide again while the call runs; the rubber band runs beside.
  class BotManagerStateGameDefault : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;

    void StartMovement();
    void TryStopMovement();
    const BotSettings::MovementSettings& GetCurrentMovementSettings() const;
    /// The first decision steps: draws r, picks the right or a wrong target.
    eng::Vector3 CalculateNextPointToMove(bool& isMoveToCorrectPoint);
    /// The nearest tile of the called content ahead of the bot, unless the finish is nearer; else a point
    /// 1.5 past the finish. Without a called content, or with none on the tiles, there is no candidate.
    eng::Vector3 GetCorrectMovePoint() const;
    eng::Vector3 GetRandomIncorrectNearMovePoint();
    /// Draws r2 only for a right target.
    bool IsNeedToMoveByPath(const std::vector<eng::Vector3>& path, bool isMoveToCorrectPoint) const;
    std::optional<std::vector<eng::Vector3>> TryCalculateMovementPath(eng::Vector3 target) const;

    eng::Vector3 nextPoint{};
    int nextPointIndexInPath = 0;
    std::optional<std::vector<eng::Vector3>> movementPath;
    std::optional<eng::RoutineHandle> moveRoutine;
    std::array<eng::Collider*, 24> nearTileColliders{};

   private:
    eng::Routine MoveToNextPointRoutine();
    eng::Routine MoveByPath();
    void OnStartTrackNextTileWithContent(const class TileContent* content);
    void OnFinishTrackNextTileWithContent(const class TileContent* content);
    void OnRagdollEnter() { TryStopMovement(); }
    void OnSecondFloorStartJump();
    void OnSecondFloorFinishJump();
    void OnGameEnded();
    void OnBotFinishedOnPedestalStartJump();
    Kestrin::SubscriptionSet listening;
    int respawnToken = -1, ragdollEnterToken = -1, ragdollExitToken = -1, pedestalToken = -1, jumpStartToken = -1,
        jumpFinishToken = -1;
  };

  /// After the level is decided: run 1.5 past the finish, onto the podium, and stop once it is full.
  class BotManagerStateGameDefaultBotLose : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;
    void StartMovement();
    void StopMovement();
    eng::Vector3 CalculateNextPointToMove() const;

    eng::Vector3 nextPoint{};
    int nextPointIndexInPath = 0;
    std::optional<std::vector<eng::Vector3>> movementPath;

   private:
    eng::Routine MoveToNextPointRoutine();
    void OnFinishPedestalLimitReached();
    void OnBotFinishedOnPedestalStartJump();
    Kestrin::SubscriptionSet listening;
  };

  /// The arena (and memorise): at each call and each memorise tick walk to a random tile, of the called
  /// colour with a set probability, stand, and choose again while the call runs. Out once fallen.
  class BotManagerStateGameArena : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;
    void StartMovement();
    void StopMovement();
    const BotSettings::MovementSettings& GetCurrentMovementSettings() const { return host->Settings().arenaLogic; }
    /// Draws r, then the tile: one of the called content when r < probabilityToSelectRightTile and some tile
    /// carries it, else one of all the level's tiles. Without tiles, where the bot stands.
    eng::Vector3 CalculateNextPointToMove();
    /// From the bot's position at height 0.
    std::optional<std::vector<eng::Vector3>> CalculateMovementPath(eng::Vector3 target) const;

    eng::Vector3 nextPoint{};
    int nextPointIndexInPath = 0;
    std::optional<std::vector<eng::Vector3>> movementPath;

   private:
    eng::Routine MoveToNextPointRoutine();
    void OnMemoriseTimeLeftTik(int /*ticksLeft*/) { StartMovement(); }
    void OnStartTrackNextTileWithContent(const class TileContent* /*content*/) { StartMovement(); }
    void OnFinishTrackNextTileWithContent(const class TileContent* content);
    void OnBotFallOut();
    Kestrin::SubscriptionSet listening;
  };

  /// Falling floors: hop to the nearest tile around, an untouched one with a set probability, think, hop
  /// again, until the bot falls out or the level is decided.
  class BotManagerStateGameFallio : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;
    void StartMovement();
    void TryStopMovement();
    /// Draws r: an untouched tile when r <= probabilityToStandOnRightTile, else a touched one.
    eng::Vector3 CalculateNextPointToMove();
    /// The nearest tile within spherecastRadius whose touched flag is `isInteractedWithCharacter`; else one
    /// unit ahead at the bot's own height.
    eng::Vector3 GetNearTile(bool isInteractedWithCharacter);

    eng::Vector3 nextPoint{};
    std::optional<eng::RoutineHandle> moveRoutine;
    std::array<eng::Collider*, 24> nearTileColliders{};

   private:
    eng::Routine MoveToNextPointRoutine();
    void OnStopped();
    Kestrin::SubscriptionSet listening;
  };

  /// Tip-toe: step to the nearest tile ahead that is not a breakable one somebody already touched, think,
  /// step again, until the podium takes the bot or fills up. The player's result does not matter.
  class BotManagerStateGameTipToe : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
    void OnExit() override;
    void StartMovement();
    void TryStopMovement();
    /// The first tile ahead, nearest first, that is not a touched breakable tile; else 1.5 past the finish.
    eng::Vector3 CalculateNextPointToMove() const;

    eng::Vector3 nextPoint{};
    std::optional<eng::RoutineHandle> moveRoutine;

   private:
    eng::Routine MoveToNextPointRoutine();
    void OnBotFinishedOnPedestalStartJump();
    void OnFinishPedestalLimitReached();
    Kestrin::SubscriptionSet listening;
  };

  /// A state whose racer only enters its move state.
  class BotManagerStateMoveOnly : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
  };
  /// A state that only stops the racer's running.
  class BotManagerStateStandStill : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
    void OnEnter() override;
  };
  /// A state with no rules: the racer's own states carry it (onto the podium, for one).
  class BotManagerStateIdle : public BotManagerState {
   public:
    using BotManagerState::BotManagerState;
  };

  static constexpr const char* WaitCountdownSequenceId = "wc";

  eng::Ref<Character> character;
  /// Chosen anew each time the bot starts waiting for the countdown.
  const BotSettings* settings = nullptr;
  /// Creation order among all bot managers of the run, from 0.
  int botIndex = 0;
  /// Bot managers created so far in the run (the next botIndex); never lowered, except between tests.
  static int totalBotsCount;
  CallbackList<> onBotShown;
  std::string debugInfo;

  BotManagerStateDisabled stateDisabled{this};
  BotManagerStateWaitForCountdown stateWaitForCountdown{this};
  BotManagerStateStop stateStop{this};
  BotManagerStateGameDefault stateGameDefault{this};
  BotManagerStateGameDefaultBotLose stateGameDefaultBotLose{this};
  BotManagerStateIdle stateGameDefaultBotFinishedOnPedestal{this};
  BotManagerStateGameArena stateGameArena{this};
  BotManagerStateStandStill stateGameArenaBotFallOff{this};
  BotManagerStateGameTipToe stateGameTipToe{this};
  BotManagerStateIdle stateGameTipToeBotFinished{this};
  BotManagerStateStandStill stateGameTipToeBotLose{this};
  BotManagerStateGameFallio stateGameFallio{this};
  BotManagerStateStandStill stateGameFallioBotStopped{this};
  /// The fuel race's states (bot_trellon_states.h), made on first use; TrellonEntryState is the first.
  std::shared_ptr<BotTrellonStates> trellonStates;
  BotTrellonStates& TrellonStates();
  BotManagerState* TrellonEntryState();

  Character* GetCharacter() const { return character.Get(); }
  void ChangeState(BotManagerState* state) { machine.ChangeState(state); }
  BotManagerState* GetCurrentState() const { return machine.Current(); }
  /// The settings in use; defaults until the first wait for a countdown.
  const BotSettings& Settings() const;

  // Handlers.
  void OnCharacterFinishedRotateAround();
  void OnCharacterFallOut();
  void OnDisableManager() { ChangeState(&stateDisabled); }
  void OnAfterGenerationReset();

  // What the rule states share.
  /// The horizontal unit direction to `target`; zero when the target is straight above or below.
  eng::Vector3 GetNormalizedMoveDirection(eng::Vector3 target) const;
  /// One frame of walking a path: steer at the corner at `index`, and move on to the next corner once
  /// within stopOffsetToTargetPoint of it (horizontally). False when the walk is over.
  bool StepAlongPath(const std::vector<eng::Vector3>& path, int& index);
  /// One frame of heading straight for `point`: false, without touching the racer, once within
  /// stopOffsetToTargetPoint of it (horizontally); else run at it.
  bool StepTowardPoint(eng::Vector3 point);
  /// The bot is at least `relativeDistanceToPlayer` nearer the finish than the player (horizontally).
  bool IsCharacterAfterPlayer(float relativeDistanceToPlayer) const;
  bool IsCharacterBeforePlayer(float relativeDistanceToPlayer) const { return !IsCharacterAfterPlayer(relativeDistanceToPlayer); }
  bool IsCharacterNearFinish() const;
  // The rubber band.
  eng::Routine CheckTeleportationRoutine();
  void TryToTeleport();
  bool IsTeleportNeeded() const;
  struct TeleportPoint {
    eng::Vector3 position;
    eng::Quaternion rotation;
  };
  std::optional<TeleportPoint> TryGetTeleportationPoint() const;
  bool TryGetNavMeshPointRelativeToPlayer(eng::Vector3& point) const;

  static void DescribeFields(eng::Fields<BotManager>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void HookCharacter();
  Kestrin::StateMachine<BotManager> machine;
  Kestrin::SubscriptionSet listening;
  eng::Ref<Character> hooked;
};

}  // namespace Zarvik::Game
