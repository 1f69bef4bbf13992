#include "engine/audio/audio_backend.h"

#include <utility>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/static_reset.h"

namespace eng {
namespace {

std::unique_ptr<AudioBackend>& Installed() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}
// A fresh run starts silent, whatever the previous one installed.
const bool kReset = StaticResets::Add([] { Installed().reset(); });

}  // namespace

AudioBackend& Audio::Backend() {
  (void)kReset;
  auto& b = Installed();
  if (!b) b = std::make_unique<NullAudioBackend>();
  return *b;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  (void)kReset;
  Installed() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend& Audio::UseNullBackend() {
  auto backend = std::make_unique<NullAudioBackend>();
  NullAudioBackend& raw = *backend;
  SetBackend(std::move(backend));
  return raw;
}

}  // namespace eng
