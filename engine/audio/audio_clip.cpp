/*
 * Loads sound clips by content path and keeps them in a static library that owns them. Load
 * resolves the path under a content root, looks up the resulting file, and reads it only on a
 * miss. Callers get plain pointers that last until Clear, which a static reset also runs.
 */
#include "engine/audio/audio_clip.h"

#include <map>
#include <utility>

#include "engine/assets/content_error.h"
#include "engine/assets/content_path.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"

namespace eng {
namespace {

// Keyed by the resolved file, so two spellings of one path share the clip.
std::map<std::string, std::unique_ptr<AudioClip>>& Library() {
  static std::map<std::string, std::unique_ptr<AudioClip>> clips;
  return clips;
}
const bool kReset = StaticResets::Add([] { AudioClips::Clear(); });

}  // namespace

// A negative length becomes 0, so GetLength() is not below zero for such input.
AudioClip::AudioClip(std::string name, float length, std::string file)
    : Asset(), length_(length < 0 ? 0 : length), file_(std::move(file)) {
  SetName(std::move(name));
}

// An AudioFileError from the read passes through before any clip is made; Load turns it into a
// ContentError.
std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string contentPath) {
  const AudioFileInfo info = ReadAudioFileInfo(file);
  auto clip = std::make_unique<AudioClip>(file.stem().string(), static_cast<float>(info.length), file.string());
  clip->frequency_ = info.sampleRate;
  clip->channels_ = info.channels;
  clip->contentPath_ = std::move(contentPath);
  return clip;
}

std::filesystem::path AudioClips::CurrentContentRoot() {
  // A Resources object with an empty root does not count, so the engine's configured root is tried
  // next.
  if (auto* r = Resources::Current(); r && !r->ContentRoot().empty()) return r->ContentRoot();
  if (auto* e = Engine::Current()) return e->Config().contentRoot;
  return {};
}

AudioClip* AudioClips::Load(std::string_view contentPath) { return Load(CurrentContentRoot(), contentPath); }

AudioClip* AudioClips::Load(const std::filesystem::path& contentRoot, std::string_view contentPath) {
  (void)kReset;
  const std::string referrer = "AudioClip";
  if (contentRoot.empty())
    throw ContentError(referrer, "", "no content root to find \"" + std::string(contentPath) + "\" in");
  const std::filesystem::path file = ResolveContentPath(contentRoot, contentPath, referrer, "");
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing; the path as resolved
  // then serves as the key.
  std::string key = std::filesystem::weakly_canonical(file, ec).string();
  if (ec) key = file.string();
  auto& library = Library();
  // A hit returns the clip as first loaded, so its content path keeps the first spelling used.
  if (auto it = library.find(key); it != library.end()) return it->second.get();
  try {
    auto clip = AudioClip::FromFile(file, std::string(contentPath));
    AudioClip* raw = clip.get();
    // Reached only after a successful read: a failed file is not remembered, and the next Load
    // tries it again.
    library.emplace(std::move(key), std::move(clip));
    return raw;
  } catch (const AudioFileError& e) {
    throw ContentError(DisplayPath(contentRoot, contentPath), "", e.Problem());
  }
}

AudioClip* AudioClips::TryLoad(std::string_view contentPath) {
  try {
    return Load(contentPath);
  } catch (const ContentError& e) {
    // Only ContentError is turned into a log line and null; other exceptions still reach the
    // caller.
    Log::Error(std::string("Cannot load the sound clip: ") + e.what());
    return nullptr;
  }
}

std::size_t AudioClips::Count() { return Library().size(); }

void AudioClips::Clear() { Library().clear(); }

}  // namespace eng
