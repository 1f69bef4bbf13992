/*
 * Turns the skin store's two events into camera requests, a delayed one on opening and an
 * immediate one on closing.
 */
#include "game/flow/camera/camera_background_fade_activator_on_store.h"

#include "engine/assets/fields.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global {

void CameraBackgroundFadeActivatorOnStore::OnCreated() {
  using S = CameraBackgroundFadeActivatorOnStore;
  listening.Add(GlobalEvents::GlobalSkinStoreShown, Kestrin::Bind<&S::Show>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&S::Hide>(this));
}

void CameraBackgroundFadeActivatorOnStore::OnDestroyed() { listening.Clear(); }

void CameraBackgroundFadeActivatorOnStore::Show() {
  // Restarts the wait, so two openings in quick succession send one request.
  KillSequences(false);
  DelaySequence(storeShowDelay, [] { GlobalEvents::RequestFirstPersonCameraActivation.Call(); });
}

void CameraBackgroundFadeActivatorOnStore::Hide() {
  // Comes before the deactivation, or a pending activation could fire afterwards and bring the
  // camera back.
  KillSequences(false);
  GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
}

void CameraBackgroundFadeActivatorOnStore::DescribeFields(eng::Fields<CameraBackgroundFadeActivatorOnStore>& f) {
  f("storeShowDelay", &CameraBackgroundFadeActivatorOnStore::storeShowDelay);
}

}  // namespace Zarvik::Global
