/*
 * Listens for the game-state and lobby events and turns them into four steps that each kind of
 * scenery fills in: destroy, instantiate, hide and show. On entry the base class asks
 * LocationManager for the current hash, rebuilds if that hash is new, and then shows the result.
 * Leaving a level hides the selection without destroying it, so a return to the same location only
 * has to show it again.
 */
#include "game/levels/locations/i_location_dependable.h"

#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sky_gradient.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/lobby_events.h"
#include "game/levels/locations/location_manager.h"

namespace Zarvik::Game {

void ILocationDependable::OnCreated() {
  Base::OnCreated();
  // The lobby event goes straight to the virtual HideSelection, which the exit handler also calls.
  // A hide can therefore come twice in a row, or before anything was built, and each override has
  // to bear that.
  listening.Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&ILocationDependable::HideSelection>(this))
      .Add(GameEvents::EnterGameState, Kestrin::Bind<&ILocationDependable::OnEnterGameState>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&ILocationDependable::OnExitGameState>(this));
}

void ILocationDependable::OnEnterGameState() {
  const LocationManager* manager = LocationManager::GetInstance();
  if (!manager) {
    eng::Log::Error("There is no LocationManager: the level shows no location.", this);
    return;
  }
  const int hash = manager->GetCurrentLocationHash();
  // Update before show: the update does nothing for an unchanged hash, and the show then brings
  // back what the last exit hid. Two levels in one location thus build once and show twice.
  TryUpdateLocationDependable(hash);
  if (const LocationInfo* info = manager->GetLocationInfoUtil(hash)) ShowSelection(*info);
}

void ILocationDependable::OnExitGameState() { HideSelection(); }

void ILocationDependable::TryUpdateLocationDependable(int hash) {
  if (hash == previousLocationHash) return;
  const LocationManager* manager = LocationManager::GetInstance();
  const LocationInfo* info = manager ? manager->GetLocationInfoUtil(hash) : nullptr;
  if (!info) return;
  // The hash is recorded only once its location is found, so an unknown hash leaves the old
  // selection standing and is looked up again on the next entry.
  previousLocationHash = hash;
  DestroyOldSelection();
  InstantiateNewSelection(*info);
}

// ---- Background -------------------------------------------------------------------------------------

void LocationDependentBackgroundTemplate::DestroyOldSelection() {
  if (eng::GameObject* old = spawnedBackground.Get()) eng::Destroy(old);
  // Emptied here because the build that follows may return early without a template; show and hide
  // then find nothing to act on.
  spawnedBackground = nullptr;
}

void LocationDependentBackgroundTemplate::InstantiateNewSelection(const LocationInfo& info) {
  if (!info.backgroundSettings.template_) {
    eng::Log::Error("The location " + info.name + " has no background template.", this);
    return;
  }
  eng::GameObject* background = eng::Instantiate(*info.backgroundSettings.template_);
  background->GetTransform()->SetPosition({0, 0, 0});
  background->GetTransform()->SetRotation(eng::Quaternion::Identity());
  spawnedBackground = background;
}

void LocationDependentBackgroundTemplate::HideSelection() {
  if (eng::GameObject* background = spawnedBackground.Get()) background->SetActive(false);
}

void LocationDependentBackgroundTemplate::ShowSelection(const LocationInfo&) {
  if (eng::GameObject* background = spawnedBackground.Get()) background->SetActive(true);
}

// ---- Fog --------------------------------------------------------------------------------------------

void LocationDependentFog::InstantiateNewSelection(const LocationInfo& info) {
  info.fogSettings.Apply();
  isFogApplied = true;
}

// The first hide clears the flag, so an exit followed by the lobby's opening switches the fog off
// once, not twice.
void LocationDependentFog::HideSelection() {
  if (!isFogApplied) return;
  isFogApplied = false;
  eng::RenderSettings::SetFogEnabled(false);
}

// Applied again even for an unchanged location, because the render fog is shared and the last hide
// switched it off.
void LocationDependentFog::ShowSelection(const LocationInfo& info) {
  info.fogSettings.Apply();
  isFogApplied = true;
}

// ---- Sky --------------------------------------------------------------------------------------------

void LocationDependentSkyGradient::OnCreated() {
  ILocationDependable::OnCreated();
  if (const eng::Engine* engine = eng::Engine::Current()) skyGradientCamera = engine->FindObjectOfType<eng::SkyGradient>(true);
}

// Searches only while the reference is empty and may still come back with null, so every caller
// checks the result.
eng::SkyGradient* LocationDependentSkyGradient::Sky() {
  if (!skyGradientCamera)
    if (const eng::Engine* engine = eng::Engine::Current()) skyGradientCamera = engine->FindObjectOfType<eng::SkyGradient>(true);
  return skyGradientCamera.Get();
}

void LocationDependentSkyGradient::InstantiateNewSelection(const LocationInfo& info) {
  if (eng::SkyGradient* sky = Sky()) sky->SetGradient(info.backgroundSettings.gradient);
}

// Only the enabled state changes; the gradient set for the location stays on the sky for the next
// show.
void LocationDependentSkyGradient::HideSelection() {
  if (eng::SkyGradient* sky = Sky()) sky->SetEnabled(false);
}

void LocationDependentSkyGradient::ShowSelection(const LocationInfo&) {
  if (eng::SkyGradient* sky = Sky()) sky->SetEnabled(true);
}

}  // namespace Zarvik::Game
