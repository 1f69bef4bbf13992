#pragma once
// Sound clips: a named sound file with its length. Content names clips by their path inside the content
// root ("assets/audio/click.wav"); AudioClips reads each file's headers once per run.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"

namespace eng {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  /// A clip made in code. With an empty `file` the back ends have nothing to play but still time it.
  AudioClip(std::string name, float length, std::string file = {});
  const char* TypeName() const override { return "AudioClip"; }

  /// Seconds of sound.
  float GetLength() const { return length_; }
  /// Samples per second per channel; 0 for clips made in code.
  int GetFrequency() const { return frequency_; }
  int GetChannels() const { return channels_; }
  /// The file on disk the back ends open; may be empty.
  const std::string& GetFile() const { return file_; }
  /// The path content used for this clip ("assets/audio/click.wav"); empty for clips made in code.
  const std::string& GetContentPath() const { return contentPath_; }

  /// Reads the clip's length from the file's headers; named after the file's stem.
  /// Throws AudioFileError when the file cannot be used.
  static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string contentPath = {});

 private:
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::string file_;
  std::string contentPath_;
};

/// The clips content names, each read once per run and kept until the run ends (or a test host resets).
class AudioClips {
 public:
  /// The clip at `contentPath` under the current content root: that of Resources::Current(), else that of
  /// the running engine. Throws ContentError naming the path when it leaves the root, is missing or is not a
  /// usable WAV or Ogg Vorbis file.
  static AudioClip* Load(std::string_view contentPath);
  /// The same under an explicit content root.
  static AudioClip* Load(const std::filesystem::path& contentRoot, std::string_view contentPath);
  /// Like Load, but a bad clip is logged as an error and gives null.
  static AudioClip* TryLoad(std::string_view contentPath);
  /// The content root Load(contentPath) uses; empty when there is none.
  static std::filesystem::path CurrentContentRoot();

  /// Clips read so far in this run.
  static std::size_t Count();
  /// Forgets every clip; pointers handed out before read as destroyed through their Ref.
  static void Clear();
};

}  // namespace eng
