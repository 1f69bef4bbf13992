#pragma once
// The countdown before every race: asked for through Events::RequestCountdown once a level is reset, it runs
// one timed sequence (a searching phase that grows with the level's bots, the ticks 3, 2, 1, then the go
// signal) and announces each step on Events. It lives off the UI layer, so the pause stops it.
#include <memory>

#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"

namespace Fennick {

class CountdownSettings;

class CountdownManager : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CountdownManager)

  class CountdownManagerState : public Kestrin::StateMachineState<CountdownManager> {
   public:
    using StateMachineState::StateMachineState;
  };
  /// Listens for a request; the manager's resting state once a level has been reset.
  class CountdownManagerStateWaitForCountdown : public CountdownManagerState {
   public:
    using CountdownManagerState::CountdownManagerState;
    void OnEnter() override;
    void OnExit() override;
    void OnRequestCountdown();

   private:
    Kestrin::SubscriptionSet listening;
  };
  /// Runs the timed sequence; a request meanwhile is not heard.
  class CountdownManagerStateCountdown : public CountdownManagerState {
   public:
    using CountdownManagerState::CountdownManagerState;
    void OnEnter() override;
    /// Builds and starts the sequence, reading the running game state's bot count now.
    void RunCountdown();
  };

  CountdownManager();
  ~CountdownManager() override;

  /// A level reset or the end of a game state: the running sequence is dropped without its remaining steps
  /// and the manager waits for a request.
  void OnWaitForCountdownRequest();
  void ChangeState(CountdownManagerState* state) { currentState.ChangeState(state); }

  /// None until the first level reset or exit of a game state.
  CountdownManagerState* GetCurrentState() const { return currentState.Current(); }
  CountdownManagerStateWaitForCountdown* GetStateWaitForCountdown() const { return stateWaitForCountdown.get(); }
  CountdownManagerStateCountdown* GetStateCountdown() const { return stateCountdown.get(); }
  /// The settings in use; defaults (logged at creation) when the content has none.
  const CountdownSettings& GetSettings() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Kestrin::StateMachine<CountdownManager, CountdownManagerState> currentState;
  std::unique_ptr<CountdownManagerStateWaitForCountdown> stateWaitForCountdown;
  std::unique_ptr<CountdownManagerStateCountdown> stateCountdown;
  const CountdownSettings* settings = nullptr;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Fennick
