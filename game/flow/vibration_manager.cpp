/*
 * Turns game events into haptic presets. Single rigid and success requests read the stored switch
 * and play at once, while continuous requests and the player-hit events all pass through one
 * handler guarded by a single flag. That handler clears the flag and starts a sequence that sets
 * it again after the configured delay, so hits and continuous requests use up the same window. The
 * subscriptions last from creation to destruction, not from enable to disable.
 */
#include "game/flow/vibration_manager.h"

#include "engine/assets/fields.h"
#include "engine/platform/haptics.h"
#include "framework/events/callback.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/persistence/prefs_x.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global {

using Kestrin::PrefsKeysGlobal;
using Kestrin::Utils::PrefsX;

void VibrationManager::OnCreated() {
  BaseSingleton::OnCreated();
  isContiniousRigidImpactAvailable = true;
  listening.Add(GlobalEvents::RequestRigidVibration, Kestrin::Bind<&VibrationManager::OnRequestRigidVibration>(this))
      .Add(GlobalEvents::RequestContiniousRigidVibration,
           Kestrin::Bind<&VibrationManager::OnRequestContiniousRigidVibration>(this))
      .Add(GlobalEvents::RequestSuccessVibro, Kestrin::Bind<&VibrationManager::OnRequestSuccessVibro>(this))
      .Add(Game::GameEvents::PlayerHitAnotherCharacter,
           Kestrin::Bind<&VibrationManager::OnPlayerHitAnotherCharacter>(this))
      .Add(Game::GameEvents::PlayerHitByCharacter, Kestrin::Bind<&VibrationManager::OnPlayerHitByCharacter>(this))
      // An obstacle's hit feels like hitting another character.
      .Add(Game::GameEvents::PlayerHitByObstacle, Kestrin::Bind<&VibrationManager::OnPlayerHitAnotherCharacter>(this));
}

void VibrationManager::OnDisabled() {
  BaseSingleton::OnDisabled();
  isContiniousRigidImpactAvailable = true;
}

void VibrationManager::OnDestroyed() {
  // The handlers are bound to this object, so they are dropped before the base teardown starts.
  listening.Clear();
  BaseSingleton::OnDestroyed();
}

bool VibrationManager::IsVibrationEnabled() const { return PrefsX::GetBool(PrefsKeysGlobal::VibrationKey, true); }

// Negates the value read with the same default as the check: with nothing stored, haptics count as
// on, so the first toggle stores false.
void VibrationManager::ToogleVibration() { PrefsX::SetBool(PrefsKeysGlobal::VibrationKey, !IsVibrationEnabled()); }

void VibrationManager::OnRequestRigidVibration() {
  if (IsVibrationEnabled()) eng::Haptics::Play(eng::HapticPreset::RigidImpact);
}

void VibrationManager::OnRequestContiniousRigidVibration() {
  if (!isContiniousRigidImpactAvailable) return;
  if (IsVibrationEnabled()) eng::Haptics::Play(eng::HapticPreset::RigidImpact);
  // The window closes with haptics off too, so switching them on mid-burst does not play a stray impact.
  isContiniousRigidImpactAvailable = false;
  // The delay can end after the manager is gone, so the callback holds a Ref and tests it. With a
  // delay of 0.15 s, requests at 0.00, 0.10 and 0.20 s play the first and the third; the second is
  // dropped without extending the window.
  const eng::Ref<VibrationManager> self(this);
  Sequence({Delay(continiousRigidImpactDelay), OnFinish([self] {
              if (self) self->isContiniousRigidImpactAvailable = true;
            })});
}

void VibrationManager::OnRequestSuccessVibro() {
  if (IsVibrationEnabled()) eng::Haptics::Play(eng::HapticPreset::Success);
}

void VibrationManager::OnPlayerHitAnotherCharacter(eng::Vector3) { OnRequestContiniousRigidVibration(); }

void VibrationManager::OnPlayerHitByCharacter(eng::Vector3) { OnRequestContiniousRigidVibration(); }

void VibrationManager::DescribeFields(eng::Fields<VibrationManager>& f) {
  f("continiousRigidImpactDelay", &VibrationManager::continiousRigidImpactDelay);
}

}  // namespace Zarvik::Global
