#pragma once
// The pointer state shared between the on-screen input widget that writes it every frame and the code
// that steers the player, plus a scene singleton that turns the pointer-down flag into the framework's
// pointer events.
#include <memory>

#include "framework/core/singleton.h"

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
  class InputManagerState {
   public:
    explicit InputManagerState(InputManager* owner) : host(owner) {}
    virtual ~InputManagerState() = default;
    InputManagerState(const InputManagerState&) = delete;
    InputManagerState& operator=(const InputManagerState&) = delete;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}

   protected:
    InputManager* host;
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
  /// Nothing when `state` is already current; else OnExit of the current one, then OnEnter of `state`.
  void ChangeState(InputManagerState* state);

  static bool isDraging;
  static bool isPointerDown;
  static float horizontal;
  static float vertical;

  InputManagerState* currentState = nullptr;
  std::unique_ptr<InputManagerStatePointerUp> statePointerUp;
  std::unique_ptr<InputManagerStatePointerStay> statePointerStay;
};

}  // namespace Kestrin
