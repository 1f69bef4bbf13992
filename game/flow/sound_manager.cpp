/*
 * Turns three global sound requests into playback. On creation one handler is bound to each
 * request, and each handler passes its own audio source to PlaySound, so code that wants a sound
 * needs only the global event.
 */
#include "game/flow/sound_manager.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global {

void SoundManager::OnCreated() {
  ISoundManager::OnCreated();
  // Never removed: the service lives as long as the main scene, and so do the hub's raisers.
  GlobalEvents::RequestClickSound += Kestrin::Bind<&SoundManager::OnRequestClickSound>(this);
  // Each += adds a handler, so this must run once per object; a second run would play each sound
  // twice per request.
  GlobalEvents::RequestSuccessSound += Kestrin::Bind<&SoundManager::OnRequestSuccessSound>(this);
  GlobalEvents::RequestCoinCountChangedSound += Kestrin::Bind<&SoundManager::OnRequestCoinCountChangedSound>(this);
}

void SoundManager::OnRequestClickSound() { PlaySound(click); }

void SoundManager::OnRequestCoinCountChangedSound() { PlaySound(coinsCountChanged); }

void SoundManager::OnRequestSuccessSound() { PlaySound(success); }

void SoundManager::DescribeFields(eng::Fields<SoundManager>& f) {
  f.Inherit<Kestrin::ISoundManager>()("click", &SoundManager::click)("coinsCountChanged", &SoundManager::coinsCountChanged)(
      "success", &SoundManager::success);
}

}  // namespace Zarvik::Global
