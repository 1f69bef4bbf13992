/*
 * Works out format, sample rate, channels and length of a WAV or Ogg Vorbis file without decoding
 * sound. The file is read whole into memory, its first four bytes choose the parser, and problems
 * leave through Fail as an AudioFileError. WAV length comes from the chunk headers, Ogg length
 * from the stream's last usable page. The little-endian readers do no bounds checks, so each
 * parser tests the size before it reads.
 */
#include "engine/audio/audio_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

// Goes through unsigned char because plain char may be signed, and a byte of 0x80 or more would
// then smear ones over the upper bits. Bytes 44 AC (hex) give 0xAC44, which is 44100.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::uint64_t U64(std::string_view b, std::size_t at) {
  return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

[[noreturn]] void Fail(std::string_view what, const std::string& problem) {
  throw AudioFileError(what, problem);
}

// Walks the chunks until the data chunk, where it returns. A fact chunk placed after the data is
// therefore not seen.
AudioFileInfo ParseWav(std::string_view b, std::string_view what) {
  if (b.size() < 12 || b.substr(8, 4) != "WAVE") Fail(what, "a RIFF file that is not WAVE audio");
  std::uint32_t formatTag = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0;
  bool haveFormat = false;
  std::uint64_t factFrames = 0;
  bool haveFact = false;
  // Skips "RIFF", the 4-byte file size and "WAVE"; the file size is not used.
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      // The fields read below end at body + 14, inside the 16 bytes checked here.
      if (size < 16 || body + 16 > b.size()) Fail(what, "the format chunk is cut short");
      formatTag = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      byteRate = U32(b, body + 8);
      blockAlign = U16(b, body + 12);
      haveFormat = true;
    } else if (id == "fact" && size >= 4 && body + 4 <= b.size()) {
      factFrames = U32(b, body);
      haveFact = true;
    } else if (id == "data") {
      if (!haveFormat) Fail(what, "the data chunk comes before the format chunk");
      if (channels == 0 || rate == 0) Fail(what, "the format chunk gives no channels or no sample rate");
      // Streaming writers leave the size unset (0 or all ones): count what the file holds.
      const std::uint64_t held = b.size() - std::min(body, b.size());
      // A size larger than the rest of the file is also cut to what is there. With 1000 bytes
      // held, a size of 0 or 0xFFFFFFFF gives 1000, and 400 gives 400.
      const std::uint64_t bytes = (size == 0 || size > held) ? held : size;
      AudioFileInfo info;
      info.format = AudioFileInfo::Format::Wav;
      info.sampleRate = static_cast<int>(rate);
      info.channels = static_cast<int>(channels);
      const bool pcmLike = formatTag == 1 || formatTag == 3 || formatTag == 0xFFFE;
      if (pcmLike && blockAlign > 0) {
        // blockAlign is the bytes of one frame over all channels: 176400 bytes at 4 per frame are
        // 44100 frames, one second at 44100 Hz.
        info.frames = bytes / blockAlign;
      } else if (haveFact) {
        info.frames = factFrames;  // compressed data: the fact chunk counts the frames
      } else if (byteRate > 0) {
        // An estimate from the average byte rate: 8000 bytes at 4000 per second are 2 seconds, so
        // 44100 frames at a rate of 22050.
        info.frames = static_cast<std::uint64_t>(static_cast<double>(bytes) * rate / byteRate);
      } else {
        Fail(what, "cannot tell the length of this compressed WAV data");
      }
      info.length = static_cast<double>(info.frames) / rate;
      return info;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26, not 25.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  Fail(what, haveFormat ? "no data chunk" : "no format chunk");
}

// An Ogg page starts with "OggS", version 0, a header type byte, the 64-bit granule position, then
// serial, sequence and checksum (4 bytes each), the segment count and the segment table.
constexpr std::size_t kPageHeader = 27;

// Takes channels and rate from the first page, then the length from the later ones. Only the first
// page's stream is measured, so pages of other streams in the same file are stepped over by their
// serial number.
AudioFileInfo ParseOgg(std::string_view b, std::string_view what) {
  if (b.size() < kPageHeader) Fail(what, "the first Ogg page is cut short");
  const std::size_t segments = static_cast<unsigned char>(b[26]);
  // The packet starts after the segment table, whose length varies: with one segment it is at 28,
  // channels at 39 and the rate at 40.
  const std::size_t packet = kPageHeader + segments;
  // The Vorbis identification packet: type 1, "vorbis", version (4), channels (1), rate (4).
  if (b.size() < packet + 16) Fail(what, "the first Ogg page is cut short");
  if (b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis") Fail(what, "an Ogg file that is not Vorbis audio");
  const int channels = static_cast<unsigned char>(b[packet + 11]);
  const std::uint32_t rate = U32(b, packet + 12);
  if (channels == 0 || rate == 0) Fail(what, "the Vorbis header gives no channels or no sample rate");
  // Walk the pages of this stream: the granule position of its last page is its number of frames.
  const std::uint32_t serial = U32(b, 14);
  std::uint64_t frames = 0;
  bool found = false;
  std::size_t at = 0;
  while (at + kPageHeader <= b.size() && b.substr(at, 4) == "OggS") {
    const std::size_t count = static_cast<unsigned char>(b[at + 26]);
    // A cut-off last page ends the walk without an error; the length then comes from the pages
    // before it.
    if (at + kPageHeader + count > b.size()) break;
    std::size_t bodySize = 0;
    // The page body is the sum of its segment sizes: 255, 255 and 10 make 520 bytes.
    for (std::size_t i = 0; i < count; ++i) bodySize += static_cast<unsigned char>(b[at + kPageHeader + i]);
    const std::uint64_t granule = U64(b, at + 6);
    // All ones marks a page on which no packet ends.
    if (U32(b, at + 14) == serial && granule != ~std::uint64_t{0}) {
      // Later pages overwrite earlier ones, so the last match stands.
      frames = granule;
      found = true;
    }
    at += kPageHeader + count + bodySize;
  }
  // Tests found rather than frames, because a granule position of 0 is a valid answer and gives a
  // length of 0.
  if (!found) Fail(what, "no Ogg page gives the stream's length");
  AudioFileInfo info;
  info.format = AudioFileInfo::Format::OggVorbis;
  info.sampleRate = static_cast<int>(rate);
  info.channels = channels;
  info.frames = frames;
  info.length = static_cast<double>(frames) / rate;
  return info;
}

}  // namespace

AudioFileInfo ParseAudioFileInfo(std::string_view bytes, std::string_view what) {
  // substr shortens to what is there, so input under four bytes, even empty, matches neither tag
  // and ends in Fail.
  if (bytes.substr(0, 4) == "RIFF") return ParseWav(bytes, what);
  if (bytes.substr(0, 4) == "OggS") return ParseOgg(bytes, what);
  Fail(what, "neither a WAV nor an Ogg Vorbis file");
}

AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored; newline translation on Windows would shift the offsets
  // the parsers rely on.
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.generic_string(), "cannot open the file");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseAudioFileInfo(bytes, file.generic_string());
}

}  // namespace eng
