#pragma once
// Sound files built byte by byte, so each test states exactly what the header holds.
#include <cstdint>
#include <string>

namespace wav_bytes {

inline std::string Le(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}
/// A chunk whose size field says `size`, whatever the body holds.
inline std::string Chunk(const std::string& id, const std::string& body, std::uint32_t size) {
  return id + Le(size, 4) + body;
}
/// A well-formed chunk, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& body) {
  return Chunk(id, body, static_cast<std::uint32_t>(body.size())) + (body.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string Fmt(int tag, int channels, int rate, int bitsPerSample) {
  const int blockAlign = channels * bitsPerSample / 8;
  return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) +
                           Le(bitsPerSample, 2));
}
inline std::string Riff(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }
/// Silent 16-bit mono PCM of `frames` frames at `rate`.
inline std::string SilentWav(int rate, int frames) {
  return Riff(Fmt(1, 1, rate, 16) + Chunk("data", std::string(static_cast<std::size_t>(frames) * 2, '\0')));
}

}  // namespace wav_bytes
