/*
 * Sends audio requests to the running engine's AudioModule, which is made on first use, or to a
 * static fallback when no engine runs. Both places replace a null back end with a
 * NullAudioBackend, so Backend() has an object to return.
 */
#include "engine/audio/audio_backend.h"

#include <utility>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/static_reset.h"

namespace eng {
namespace {

// Only for calls made with no engine running (a source torn down after its engine); nothing plays there.
std::unique_ptr<AudioBackend>& Detached() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}
// Drops the fallback on a static reset; the next use without an engine makes a fresh one.
const bool kReset = StaticResets::Add([] { Detached().reset(); });

AudioModule* CurrentModule() {
  Engine* engine = Engine::Current();
  return engine ? &engine->EnsureModule<AudioModule>() : nullptr;
}

}  // namespace

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioModule::~AudioModule() = default;

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::Backend() {
  if (AudioModule* module = CurrentModule()) return module->Backend();
  (void)kReset;
  auto& b = Detached();
  if (!b) b = std::make_unique<NullAudioBackend>();
  return *b;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (AudioModule* module = CurrentModule()) {
    module->SetBackend(std::move(backend));
    return;
  }
  (void)kReset;
  Detached() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend& Audio::UseNullBackend() {
  // The reference is taken before ownership moves into SetBackend. It dangles once another back
  // end is installed or the owning module goes away.
  auto backend = std::make_unique<NullAudioBackend>();
  NullAudioBackend& raw = *backend;
  SetBackend(std::move(backend));
  return raw;
}

}  // namespace eng
