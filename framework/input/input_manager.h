#pragma once
// The pointer state shared between the on-screen input widget that writes it every frame and the code
// that steers the player, plus a scene singleton that turns the pointer-down flag into the framework's
// pointer events.
#include <memory>

#include "framework/core/singleton.h"
#include "framework/core/state_machine.h"

namespace Kestrin {

class InputManager : public BaseSingleton<InputManager> {
 public:
  ENG_COMPONENT(InputManager)

  /// The shared state: plain statics of the whole run, readable and writable with or without an
  /// InputManager in the scene. Main thread only.
  static bool IsDraging();
  static bool IsPointerDown();
  static float GetHorizontal();
  static float GetVertical();
  /// Each writer returns its argument. The widget writes them once per frame in the order
  /// SetIsPointerDown, SetIsDraging, SetHorizontal, SetVertical.
  static bool SetIsDraging(bool value);
  static bool SetIsPointerDown(bool value);
  static float SetHorizontal(float value);
  static float SetVertical(float value);

  /// A state of the pointer machine; the manager makes one object per state.
  class InputManagerState : public StateMachineState<InputManager> {
   public:
    using StateMachineState::StateMachineState;
  };

  /// No pointer down: a press raises PointerDown and moves to PointerStay.
  class InputManagerStatePointerUp : public InputManagerState {
   public:
    using InputManagerState::InputManagerState;
    void OnUpdate() override;
  };

  /// Pointer held: PointerStay every frame it lasts; a release raises PointerUp and moves to PointerUp.
  class InputManagerStatePointerStay : public InputManagerState {
   public:
    using InputManagerState::InputManagerState;
    void OnUpdate() override;
  };

 protected:
  /// Registers the singleton first, then starts the machine in PointerUp.
  void OnCreated() override;
  /// Runs the current state's OnUpdate.
  void OnFrame() override;

 private:
  void ChangeState(InputManagerState* state) { machine.ChangeState(state); }

  static bool isDraging;
  static bool isPointerDown;
  static float horizontal;
  static float vertical;

  StateMachine<InputManager, InputManagerState> machine;
  std::unique_ptr<InputManagerStatePointerUp> statePointerUp;
  std::unique_ptr<InputManagerStatePointerStay> statePointerStay;
};

}  // namespace Kestrin
