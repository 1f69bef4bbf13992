#pragma once
// A sound component for sounds that come in bursts (a coin counter ticking up): it starts its clip at
// most once per `delay` seconds and ignores the requests in between.
#include "engine/assets/fields_fwd.h"
#include "framework/sound/i_audio_source.h"

namespace Kestrin {

class DelayAudioSource : public IAudioSource {
 public:
  ENG_COMPONENT(DelayAudioSource)

  /// Id of the owned sequence that holds off the next start.
  static constexpr const char* DelayStringId = "d";

  /// Seconds after a start during which further Play calls do nothing. Editor-set.
  float delay = 0;

  /// Starts the clip unless the last start was less than `delay` ago. The wait runs on real time on the
  /// UI layer, and ends early when the object is disabled.
  void Play() override;
  /// Does nothing: a burst sound is short enough to let it finish.
  void Pause() override;
  void Stop() override;

  static void DescribeFields(eng::Fields<DelayAudioSource>& f);
};

}  // namespace Kestrin
