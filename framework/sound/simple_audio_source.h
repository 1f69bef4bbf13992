#pragma once
// A sound component that plays, pauses and stops its audio source as asked.
#include "framework/sound/i_audio_source.h"

namespace Kestrin {

class SimpleAudioSource : public IAudioSource {
 public:
  ENG_COMPONENT(SimpleAudioSource)

  void Play() override;
  void Pause() override;
  void Stop() override;
};

}  // namespace Kestrin
