/*
 * One singleton component owns an object for each phase of the player's level, and a state machine
 * points at the phase that is current. The two playing phases share a base that holds the camera
 * reference, and each adds the handlers for its own mode. Changes of phase go through ChangeState
 * with the address of one of the state members, so no state is allocated or freed on the way.
 * Other game code reaches the player's racer through the singleton and GetCharacter, as the bomb
 * does to spare the player.
 */
#pragma once
// Drives the player's racer from the joystick, passes the racer's events on to the game flow as the
// player's events, and follows a level's life: disabled outside a game, reset and waiting through the
// countdown, then playing by the mode's rules until the race ends for the player.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class PlayerManager : public Kestrin::BaseSingleton<PlayerManager> {
 public:
  ENG_COMPONENT(PlayerManager)

  using PlayerManagerState = Kestrin::StateMachineState<PlayerManager>;
  // States carry the inherited constructor and receive the manager's address through it, which is
  // how a state reaches the racer and the other states.
  class PlayerManagerStateDisabled : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnEnter() override;
    void OnExit() override;
  };
  class PlayerManagerStateReset : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
  };
  class PlayerManagerStateWaitForCountdown : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void SelectGameState();
    bool IsNeedToActivateBaseballBatInArena() const;
    bool IsNeedToActivateJetpackOnTrellon() const;
  };
  /// Steering turned by the camera rig, shared by the two playing states.
  class PlayerManagerStatePlaying : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnUpdate() override;
    // Kept in the shared playing base, so the default and arena states each have their own
    // reference; setting it in one leaves the other's untouched.
    eng::Ref<eng::Transform> cameraFollower;

   protected:
    void TakeCameraFollower();
  };
  class PlayerManagerStateGameDefault : public PlayerManagerStatePlaying {
   public:
    using PlayerManagerStatePlaying::PlayerManagerStatePlaying;
    void OnEnter() override;
    void OnExit() override;
    void OnFinishedRotateAround();
    void OnGameLosed();
  };
  class PlayerManagerStateGameDefaultPlayerLose : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnEnter() override;
  };
  class PlayerManagerStateGameDefaultPlayerFinished : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
  };
  class PlayerManagerStateGameArena : public PlayerManagerStatePlaying {
   public:
    using PlayerManagerStatePlaying::PlayerManagerStatePlaying;
    void OnEnter() override;
    void OnExit() override;
    void OnFallOut();
    void OnGameSucceed();
  };
  class PlayerManagerStateGameArenaPlayerFallOff : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnEnter() override;
  };
  class PlayerManagerStateGameArenaPlayerSuccess : public PlayerManagerState {
   public:
    using PlayerManagerState::PlayerManagerState;
    void OnEnter() override;
  };

  // The reference can be empty, so GetCharacter can return null and its callers have to allow for
  // that.
  eng::Ref<Character> character;
  std::string debugInfo;

  Character* GetCharacter() const { return character.Get(); }
  // The machine is handed a plain pointer, so the state must outlive its time as the current one.
  // The members below do, since they live as long as the manager.
  void ChangeState(PlayerManagerState* state) { machine.ChangeState(state); }
  PlayerManagerState* GetCurrentState() const { return machine.Current(); }
  void OnDisableManager() { ChangeState(&stateDisabled); }
  void OnReset();

  // The states are built while the manager itself is still under construction, so their
  // constructors may keep the pointer but must not use the manager's later members yet. Being
  // declared before the machine, they are also destroyed after it, and the machine never outlives
  // a state it points at.
  PlayerManagerStateDisabled stateDisabled{this};
  PlayerManagerStateReset stateReset{this};
  PlayerManagerStateWaitForCountdown stateWaitForCountdown{this};
  PlayerManagerStateGameDefault stateGameDefault{this};
  PlayerManagerStateGameDefaultPlayerLose stateGameDefaultPlayerLose{this};
  PlayerManagerStateGameDefaultPlayerFinished stateGameDefaultPlayerFinished{this};
  PlayerManagerStateGameArena stateGameArena{this};
  PlayerManagerStateGameArenaPlayerFallOff stateGameArenaPlayerFallOff{this};
  PlayerManagerStateGameArenaPlayerSuccess stateGameArenaPlayerSuccess{this};

  static void DescribeFields(eng::Fields<PlayerManager>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  /// The forwarding handlers on the racer; made once, as soon as the racer is known.
  void HookCharacter();
  void HookFuel();
  void ForwardRespawned();
  void ForwardHitByCharacter(eng::Vector3 point);
  void ForwardHitByObstacle(eng::Vector3 point);
  void ForwardHitAnotherCharacter(eng::Vector3 point);
  void ForwardFinishRotateAround();
  void ForwardFallOut();
  void ForwardEnterGiantState();
  void ForwardExitGiantState();
  void ForwardJumped();
  void ForwardJetpackFuelChanged();

  Kestrin::StateMachine<PlayerManager> machine;
  Kestrin::SubscriptionSet listening;
  eng::Ref<Character> hooked;
  // Separate from the reference above, so the fuel handler and the other handlers can be hooked at
  // different moments.
  eng::Ref<Character> fuelHooked;
};

}  // namespace Zarvik::Game
