/*
 * Runs a racer's flight time through four states: hidden, out of fuel, ready and burning. Public
 * methods update the fuel numbers and pass the request to the current state, which decides whether
 * it means anything; without a current state the request is dropped. While burning, a routine
 * drains the tank each frame and moves on to the out-of-fuel state when it is dry. The model and
 * exhaust components follow along only through the callback lists, which they join on creation and
 * leave on destruction.
 */
#include "game/racers/jetpack/character_jetpack.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "framework/events/callback.h"
#include "game/racers/character.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {

using PowerUpSkin::PowerUpSkinEvents;

CharacterJetpack::CharacterJetpack() = default;

void CharacterJetpack::DescribeFields(eng::Fields<CharacterJetpack>& f) {
  f("isHideAfterRunOutOfFuel", &CharacterJetpack::isHideAfterRunOutOfFuel)(
      "availableActivatedDuration", &CharacterJetpack::availableActivatedDuration)(
      "maxActivatedDuration", &CharacterJetpack::maxActivatedDuration);
}

Character* CharacterJetpack::Owner() const { return GetComponentInParent<Character>(true); }

// True when waiting or burning; the fuel number itself is not read, so the states must keep it in
// step.
bool CharacterJetpack::IsJetpackReadyForUse() const {
  const CharacterJetpackState* s = machine.Current();
  return s && s != &stateHidden && s != &stateNoFuel;
}

float CharacterJetpack::GetAvailableFuel01() const {
  if (maxActivatedDuration <= 0) return 0;
  return availableActivatedDuration / maxActivatedDuration;
}

void CharacterJetpack::SetAvailableActivatedDuration(float time) {
  // With a tank of 5, a time of -1 stores 0, 7 stores 5 and 3 stores 3. A negative tank size also
  // ends at 0. Listeners are told even when the value did not change.
  if (time < 0) {
    availableActivatedDuration = 0;
  } else if (time > maxActivatedDuration) {
    availableActivatedDuration = std::max(0.0f, maxActivatedDuration);
  } else {
    availableActivatedDuration = time;
  }
  onFuelAmountChanged.Invoke();
  PowerUpSkinEvents::PowerUpProgressChanged.Call(Owner(), PowerUpType::jetpack, GetAvailableFuel01());
}

void CharacterJetpack::DecreaseAvailableActivatedDuration(float duration) {
  SetAvailableActivatedDuration(availableActivatedDuration - duration);
}

void CharacterJetpack::DecreaseAllAvailableActivatedDuration() {
  SetAvailableActivatedDuration(0);
  // Leaving the burning state this way also stops its routine, through that state's OnExit.
  ChangeState(&stateNoFuel);
}

void CharacterJetpack::PickUpJetpack(bool hideAfterRunOutOfFuel, float maxDuration, float availableDuration) {
  // The size must be set before the fuel, which is clamped to it: filling 5 into a tank still
  // sized 0 would store 0.
  maxActivatedDuration = maxDuration;
  isHideAfterRunOutOfFuel = hideAfterRunOutOfFuel;
  SetAvailableActivatedDuration(availableDuration);
  // Only the hidden state acts on this, and it reads the fuel just stored to choose the next
  // state.
  if (auto* s = machine.Current()) s->ShowJetpack();
}

void CharacterJetpack::IncreaseAvailableActivatedDuration(float duration) {
  const float v = availableActivatedDuration + duration;
  // The tank grows rather than wasting fuel: 4 of 5 plus 3 becomes 7 of 7, so the fill fraction
  // reads 1.
  if (maxActivatedDuration < v) maxActivatedDuration = v;
  SetAvailableActivatedDuration(v);
  if (auto* s = machine.Current()) s->OnIncreasedAvailableActivatedDuration();
}

void CharacterJetpack::StartUseJetpack() {
  if (auto* s = machine.Current()) s->StartUseJetpack();
}

void CharacterJetpack::StopUseJetpack() {
  if (auto* s = machine.Current()) s->StopUseJetpack();
}

void CharacterJetpack::ResetJetpack() {
  // Hiding starts the model's shrink animation; onReset comes second so that ForceHide then
  // switches the model off at once. The fuel numbers are left as they were.
  ChangeState(&stateHidden);
  onReset.Invoke();
}

eng::Routine CharacterJetpack::FuelUseRoutine() {
  while (availableActivatedDuration > 0) {
    // The first frame's time is taken as soon as the routine starts, before any wait; the clamp in
    // the setter keeps the last step from going below 0.
    DecreaseAvailableActivatedDuration(eng::Time::deltaTime());
    co_await eng::NextFrame{};
  }
  // Cleared before the state change, otherwise OnExit would try to stop this routine from within
  // its own run.
  stateActivated.hasFuelUseRoutine = false;
  ChangeState(&stateNoFuel);
}

// ---- states ----

void CharacterJetpack::CharacterJetpackStateHidden::OnEnter() { host->onHidden.Invoke(); }

void CharacterJetpack::CharacterJetpackStateHidden::ShowJetpack() {
  host->onShown.Invoke();
  // Sent before the state change because an empty tank set to hide goes through NoFuel straight
  // back to hidden, and its deactivation must follow this activation.
  PowerUpSkinEvents::PowerUpActivated.Call(host->Owner(), PowerUpType::jetpack);
  host->ChangeState(host->availableActivatedDuration > 0 ? static_cast<CharacterJetpackState*>(&host->stateDeactivated)
                                                         : &host->stateNoFuel);
}

void CharacterJetpack::CharacterJetpackStateNoFuel::OnEnter() {
  host->onRanOutOfFuel.Invoke();
  if (host->isHideAfterRunOutOfFuel) {
    host->ChangeState(&host->stateHidden);
    PowerUpSkinEvents::PowerUpDeactivated.Call(host->Owner(), PowerUpType::jetpack);
  }
}

void CharacterJetpack::CharacterJetpackStateNoFuel::OnIncreasedAvailableActivatedDuration() {
  // Only real fuel makes the tank ready: a ready tank at 0 would let the racer fly without burning anything.
  if (host->availableActivatedDuration <= 0) return;
  host->ChangeState(&host->stateDeactivated);
  // Raised after the change, so a listener asking IsJetpackReadyForUse already gets true.
  host->onFuelBecomeAvailable.Invoke();
}

void CharacterJetpack::CharacterJetpackStateDeactivated::StartUseJetpack() { host->ChangeState(&host->stateActivated); }

void CharacterJetpack::CharacterJetpackStateActivated::OnEnter() {
  // Set before the routine starts, since an empty tank finishes inside the first step and clears
  // it; setting it afterwards would mark a finished routine as running.
  hasFuelUseRoutine = true;
  fuelUseRoutine = host->StartRoutine(host->FuelUseRoutine());
  // An empty tank has already gone on to NoFuel inside the routine's first step, so this start comes
  // after its stop; listeners ask whether the burn still goes (the exhaust does).
  host->onStartUse.Invoke();
}

void CharacterJetpack::CharacterJetpackStateActivated::OnExit() {
  host->onStopUse.Invoke();
  // Still set when flight is stopped with fuel left, so the drain must be ended here; already
  // cleared when the tank ran dry.
  if (hasFuelUseRoutine) {
    hasFuelUseRoutine = false;
    host->StopRoutine(fuelUseRoutine);
  }
}

void CharacterJetpack::CharacterJetpackStateActivated::StopUseJetpack() { host->ChangeState(&host->stateDeactivated); }

// ---- model and exhaust ----

void CharacterJetpackModel::OnCreated() {
  Base::OnCreated();
  // A jetpack assigned beforehand is kept; only an empty reference is looked up among the parents.
  if (!jetpack) jetpack = GetComponentInParent<CharacterJetpack>(true);
  if (auto* j = jetpack.Get()) {
    j->onReset.Add(Kestrin::Bind<&CharacterJetpackModel::ForceHide>(this));
    j->onShown.Add(Kestrin::Bind<&CharacterJetpackModel::ShowAnimation>(this));
    j->onHidden.Add(Kestrin::Bind<&CharacterJetpackModel::HideAnimation>(this));
  }
}

void CharacterJetpackModel::OnDestroyed() {
  // The jetpack may be gone before its model, in which case there is nothing to leave.
  if (auto* j = jetpack.Get()) {
    j->onReset.Remove(Kestrin::Bind<&CharacterJetpackModel::ForceHide>(this));
    j->onShown.Remove(Kestrin::Bind<&CharacterJetpackModel::ShowAnimation>(this));
    j->onHidden.Remove(Kestrin::Bind<&CharacterJetpackModel::HideAnimation>(this));
  }
}

void CharacterJetpackModel::ForceHide() { GetGameObject()->SetActive(false); }

void CharacterJetpackModel::ShowAnimation() {
  GetGameObject()->SetActive(true);
  // A shrink still running would switch the object off at its end, so it is killed before the
  // pop-in starts from scale 0.
  KillSequences(false);
  SetScale(0.0f);
  Sequence({Scale(1.0f, 0.3f).SetEase(eng::Ease::OutBack)});
}

void CharacterJetpackModel::HideAnimation() {
  if (!GetGameObject()->IsActiveInHierarchy()) return;
  KillSequences(false);
  // The object is switched off only once the 0.2 second shrink ends, so the shrink can be seen.
  Sequence({Scale(0.0f, 0.2f), OnFinish([this] { GetGameObject()->SetActive(false); })});
}

void CharacterJetpackParticle::OnCreated() {
  Base::OnCreated();
  if (!jetpack) jetpack = GetComponentInParent<CharacterJetpack>(true);
  if (auto* j = jetpack.Get()) {
    j->onStartUse.Add(Kestrin::Bind<&CharacterJetpackParticle::OnStartUse>(this));
    j->onStopUse.Add(Kestrin::Bind<&CharacterJetpackParticle::OnStopUse>(this));
  }
}

void CharacterJetpackParticle::OnDestroyed() {
  if (auto* j = jetpack.Get()) {
    j->onStartUse.Remove(Kestrin::Bind<&CharacterJetpackParticle::OnStartUse>(this));
    j->onStopUse.Remove(Kestrin::Bind<&CharacterJetpackParticle::OnStopUse>(this));
  }
}

void CharacterJetpackParticle::OnStartUse() {
  const CharacterJetpack* j = jetpack.Get();
  // Ignores a start that arrives after the burn has ended, which would leave the exhaust playing
  // with no stop to follow.
  if (!j || j->GetCurrentState() != &j->stateActivated) return;
  if (auto* p = GetComponent<eng::ParticleSystem>()) p->Play();
}

void CharacterJetpackParticle::OnStopUse() {
  if (auto* p = GetComponent<eng::ParticleSystem>()) p->Stop();
}

bool CharacterJetpackParticle::IsPlaying() const {
  const auto* p = GetComponent<eng::ParticleSystem>();
  return p && p->IsPlaying();
}

}  // namespace Zarvik::Game
