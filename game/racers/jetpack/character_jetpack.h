#pragma once
// Every racer's tank of flight time, with its model and exhaust. The movement flies on it; the power-up
// fills it once and hides it when dry, the fuel race keeps it shown and fills it from pickups.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/routine.h"
#include "framework/core/base.h"
#include "framework/core/state_machine.h"
#include "game/racers/character/callback_list.h"

namespace Zarvik::Game {

class Character;

class CharacterJetpack : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterJetpack)

  class CharacterJetpackState : public Kestrin::StateMachineState<CharacterJetpack> {
   public:
    using StateMachineState::StateMachineState;
    virtual void ShowJetpack() = 0;
    virtual void StartUseJetpack() = 0;
    virtual void StopUseJetpack() = 0;
    virtual void OnIncreasedAvailableActivatedDuration() = 0;
  };
  class CharacterJetpackStateHidden : public CharacterJetpackState {
   public:
    using CharacterJetpackState::CharacterJetpackState;
    void OnEnter() override;
    void ShowJetpack() override;
    void StartUseJetpack() override {}
    void StopUseJetpack() override {}
    void OnIncreasedAvailableActivatedDuration() override {}
  };
  class CharacterJetpackStateNoFuel : public CharacterJetpackState {
   public:
    using CharacterJetpackState::CharacterJetpackState;
    void OnEnter() override;
    void ShowJetpack() override {}
    void StartUseJetpack() override {}
    void StopUseJetpack() override {}
    void OnIncreasedAvailableActivatedDuration() override;
  };
  class CharacterJetpackStateDeactivated : public CharacterJetpackState {
   public:
    using CharacterJetpackState::CharacterJetpackState;
    void ShowJetpack() override {}
    void StartUseJetpack() override;
    void StopUseJetpack() override {}
    void OnIncreasedAvailableActivatedDuration() override {}
  };
  class CharacterJetpackStateActivated : public CharacterJetpackState {
   public:
    using CharacterJetpackState::CharacterJetpackState;
    void OnEnter() override;
    void OnExit() override;
    void ShowJetpack() override {}
    void StartUseJetpack() override {}
    void StopUseJetpack() override;
    void OnIncreasedAvailableActivatedDuration() override {}
    eng::RoutineHandle fuelUseRoutine;
    bool hasFuelUseRoutine = false;
  };

  bool isHideAfterRunOutOfFuel = false;
  float availableActivatedDuration = 0;
  float maxActivatedDuration = 0;

  CallbackList<> onReset, onShown, onHidden, onStartUse, onStopUse, onFuelAmountChanged, onRanOutOfFuel,
      onFuelBecomeAvailable;

  CharacterJetpack();

  void ChangeState(CharacterJetpackState* state) { machine.ChangeState(state); }
  CharacterJetpackState* GetCurrentState() const { return machine.Current(); }
  /// Ready to fly: shown, and not out of fuel.
  bool IsJetpackReadyForUse() const;
  bool IsHideAfterRunOutOfFuel() const { return isHideAfterRunOutOfFuel; }
  float GetAvailableFuelDuration() const { return availableActivatedDuration; }
  /// The fill fraction; an empty tank size counts as empty rather than dividing by it.
  float GetAvailableFuel01() const;
  /// Clamps into the tank, then tells the indicators and the power-up display.
  void SetAvailableActivatedDuration(float time);
  void SetMaxActivatedDuration(float time) { maxActivatedDuration = time; }
  void DecreaseAvailableActivatedDuration(float duration);
  void DecreaseAllAvailableActivatedDuration();
  void PickUpJetpack(bool hideAfterRunOutOfFuel, float maxDuration, float availableDuration);
  void IncreaseAvailableActivatedDuration(float duration);
  void StartUseJetpack();
  void StopUseJetpack();
  void ResetJetpack();

  CharacterJetpackStateHidden stateHidden{this};
  CharacterJetpackStateNoFuel stateNoFuel{this};
  CharacterJetpackStateActivated stateActivated{this};
  CharacterJetpackStateDeactivated stateDeactivated{this};

  static void DescribeFields(eng::Fields<CharacterJetpack>& f);

 private:
  friend class CharacterJetpackStateActivated;
  Character* Owner() const;
  eng::Routine FuelUseRoutine();
  Kestrin::StateMachine<CharacterJetpack, CharacterJetpackState> machine;
};

/// The jetpack's visible model: pops in when shown, shrinks away when hidden.
class CharacterJetpackModel : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterJetpackModel)
  eng::Ref<CharacterJetpack> jetpack;
  void ForceHide();
  void HideAnimation();
  void ShowAnimation();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

/// The exhaust: plays while the tank burns.
class CharacterJetpackParticle : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterJetpackParticle)
  eng::Ref<CharacterJetpack> jetpack;
  void OnStartUse();
  void OnStopUse();
  bool IsPlaying() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace Zarvik::Game
