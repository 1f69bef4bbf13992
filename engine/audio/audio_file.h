#pragma once
// What the game needs to know about a sound file before any back end opens it: its length, rate and
// channel count, read from the headers (WAV) or the first and last pages (Ogg Vorbis).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

/// A sound file that cannot be used; what() names the file and the problem.
class AudioFileError : public std::runtime_error {
 public:
  AudioFileError(std::string_view file, std::string problem)
      : std::runtime_error(std::string(file) + ": " + problem), problem_(std::move(problem)) {}
  /// The problem without the file name.
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

struct AudioFileInfo {
  enum class Format { Wav, OggVorbis };
  Format format = Format::Wav;
  int sampleRate = 0;
  int channels = 0;
  /// Sample frames (one sample per channel each).
  std::uint64_t frames = 0;
  /// Seconds of sound: frames / sampleRate.
  double length = 0;
};

/// Reads the file's headers. Throws AudioFileError when it is missing, is neither WAV nor Ogg Vorbis,
/// or its headers are cut short or inconsistent.
AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file);
/// The same from the file's bytes; `what` names the file in messages.
AudioFileInfo ParseAudioFileInfo(std::string_view bytes, std::string_view what);

}  // namespace eng
