#pragma once
// The game's sound service: the framework's switch, plus the three interface clips the game asks for through
// the global hub. Nothing else in the game plays an interface sound itself.
#include "engine/assets/fields_fwd.h"
#include "engine/core/object.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/i_sound_manager.h"
#include "framework/sound/simple_audio_source.h"

namespace Zarvik::Global {

class SoundManager : public Kestrin::ISoundManager {
 public:
  ENG_COMPONENT(SoundManager)

  /// Buttons.
  eng::Ref<Kestrin::SimpleAudioSource> click;
  /// The soft-currency counters while their figure runs; its own interval keeps a burst to one start.
  eng::Ref<Kestrin::DelayAudioSource> coinsCountChanged;
  eng::Ref<Kestrin::SimpleAudioSource> success;

  void OnRequestClickSound();
  void OnRequestCoinCountChangedSound();
  void OnRequestSuccessSound();

  static void DescribeFields(eng::Fields<SoundManager>& f);

 protected:
  /// Registers the service, then listens to the three requests for the rest of the run.
  void OnCreated() override;
};

}  // namespace Zarvik::Global
