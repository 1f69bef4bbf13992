/*
 * Turns the two store events into one remembered flag and a switch of the whole object, with both
 * subscriptions held from creation to destruction.
 */
#include "game/flow/camera/deactivate_on_store_open.h"

#include "engine/core/game_object.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global {

void DeactivateOnStoreOpen::OnCreated() {
  using S = DeactivateOnStoreOpen;
  listening.Add(GlobalEvents::GlobalSkinStoreShown, Kestrin::Bind<&S::OnGlobalSkinStoreShown>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&S::OnGlobalSkinStoreHidden>(this));
}

void DeactivateOnStoreOpen::OnDestroyed() { listening.Clear(); }

void DeactivateOnStoreOpen::OnGlobalSkinStoreShown() {
  // Must be read before the switch-off, which would make it false every time.
  isNeedActivation = GetGameObject()->IsActiveSelf();
  GetGameObject()->SetActive(false);
}

void DeactivateOnStoreOpen::OnGlobalSkinStoreHidden() {
  if (isNeedActivation) GetGameObject()->SetActive(true);
}

}  // namespace Zarvik::Global
