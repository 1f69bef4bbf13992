/*
 * Checks how format, rate, channels and frame count are read from audio file headers, and that the
 * length is frames divided by rate. Shipped clips are read from disk with ReadAudioFileInfo; the
 * other cases build WAV or Ogg bytes in memory and hand them to ParseAudioFileInfo with a name
 * that serves only for messages. Input that cannot be used must end in an AudioFileError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_file.h"
#include "tests/engine/audio/wav_bytes.h"

namespace {

using eng::AudioFileError;
using eng::AudioFileInfo;
using eng::ParseAudioFileInfo;

using wav_bytes::Chunk;
using wav_bytes::Fmt;
using wav_bytes::Le;
using wav_bytes::Riff;

TEST(AudioFileTest, ShippedClipsHaveTheirExactLengths) {
  struct Case {
    const char* file;
    int rate;
    std::uint64_t frames;
    double length;
  };
  // The lengths follow from the frames: 882 / 22050 = 0.04, 11025 / 22050 = 0.5 and 22050 / 11025
  // = 2.
  for (const Case& c : {Case{"click.wav", 22050, 882, 0.04}, Case{"chime.wav", 22050, 11025, 0.5},
                        Case{"ambient_loop.wav", 11025, 22050, 2.0}}) {
    SCOPED_TRACE(c.file);
    const AudioFileInfo info = eng::ReadAudioFileInfo(std::string(GAME_SOURCE_DIR) + "/content/assets/audio/" + c.file);
    EXPECT_EQ(info.format, AudioFileInfo::Format::Wav);
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, c.frames);
    EXPECT_DOUBLE_EQ(info.length, c.length);
  }
}

TEST(AudioFileTest, WavLengthComesFromTheDataChunkAndTheFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t frames;
    int channels;
  };
  const std::string stereo16 = Fmt(1, 2, 8000, 16);  // 4 bytes per frame
  // For uncompressed data, frames are data bytes divided by bytes per frame: 4000 / 4 = 1000 in
  // stereo 16-bit, 800 / 4 = 200 in mono 32-bit float. The optional third argument of Chunk
  // replaces the size written in its header, so the unset and zero rows claim a size that differs
  // from the bytes present. In the compressed row, 100 data bytes say nothing about the 12345
  // frames.
  const std::vector<Case> cases = {
      {"stereo 16-bit", Riff(stereo16 + Chunk("data", std::string(4000, '\0'))), 1000, 2},
      // An odd-sized chunk before the data is padded to an even size.
      {"odd chunk skipped", Riff(stereo16 + Chunk("LIST", "abc") + Chunk("data", std::string(400, '\0'))), 100, 2},
      // Streaming writers leave the data size unset: count what the file holds.
      {"unset size", Riff(stereo16 + Chunk("data", std::string(800, '\0'), 0xFFFFFFFFu)), 200, 2},
      {"zero size", Riff(stereo16 + Chunk("data", std::string(80, '\0'), 0)), 20, 2},
      {"float 32-bit mono", Riff(Fmt(3, 1, 8000, 32) + Chunk("data", std::string(800, '\0'))), 200, 1},
      // Compressed data: the fact chunk counts the frames.
      {"compressed with fact",
       Riff(Fmt(2, 1, 8000, 4) + Chunk("fact", Le(12345, 4)) + Chunk("data", std::string(100, '\0'))), 12345, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioFileInfo info = ParseAudioFileInfo(c.bytes, "test.wav");
    EXPECT_EQ(info.frames, c.frames);
    EXPECT_EQ(info.channels, c.channels);
    // Every row uses a rate of 8000, so a new row with another rate would need its own divisor
    // here.
    EXPECT_DOUBLE_EQ(info.length, static_cast<double>(c.frames) / 8000.0);
  }
}

TEST(AudioFileTest, UnusableFilesAreRefusedWithTheProblemNamed) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  const std::string data = Chunk("data", std::string(16, '\0'));
  // The texts are compared in full, so each row must reach exactly one check. The cut-short row
  // keeps 30 bytes: 12 of RIFF header, 8 of chunk header and 10 of the 16 format bytes. Data
  // before the format is refused because its frames cannot be sized yet.
  const std::vector<Case> cases = {
      {"empty", "", "neither a WAV nor an Ogg Vorbis file"},
      {"text", "hello, world", "neither a WAV nor an Ogg Vorbis file"},
      {"riff but not wave", "RIFF" + Le(4, 4) + "AVI ", "a RIFF file that is not WAVE audio"},
      {"no format", Riff(data), "the data chunk comes before the format chunk"},
      {"no data", Riff(Fmt(1, 1, 8000, 16)), "no data chunk"},
      {"nothing", Riff(""), "no format chunk"},
      {"format cut short", Riff(Chunk("fmt ", std::string(16, '\0'), 16)).substr(0, 30), "the format chunk is cut short"},
      {"no sample rate", Riff(Fmt(1, 1, 0, 16) + data), "the format chunk gives no channels or no sample rate"},
      {"no channels", Riff(Fmt(1, 0, 8000, 16) + data), "the format chunk gives no channels or no sample rate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseAudioFileInfo(c.bytes, "bad.wav");
      ADD_FAILURE() << "accepted";
    } catch (const AudioFileError& e) {
      EXPECT_EQ(e.Problem(), c.problem);
      EXPECT_EQ(std::string(e.what()), std::string("bad.wav: ") + c.problem);
    }
  }
  // A file that cannot be opened gives the same error type as one that cannot be understood.
  EXPECT_THROW(eng::ReadAudioFileInfo("/no/such/file.wav"), AudioFileError);
}

// Ogg pages as the Vorbis encoder writes them; the checksum is not read.
std::string OggPage(std::uint32_t serial, std::uint64_t granule, const std::string& body) {
  std::string segments;
  // Lacing: 255 per full segment, then one shorter (possibly empty) segment ends the packet.
  std::size_t left = body.size();
  // A body of 300 bytes gives the segments 255 and 45, and one of 255 gives 255 and 0. The segment
  // count has to fit in one byte, so a body can have at most 65024 bytes.
  for (; left >= 255; left -= 255) segments.push_back(static_cast<char>(255));
  segments.push_back(static_cast<char>(left));
  // Zero bytes are built with std::string(1, '\0') because a "\0" literal would be read as an
  // empty C string and shift every later field. Version, header type, page sequence and checksum
  // stay zero on each page; only granule, serial and body vary.
  return "OggS" + std::string(1, '\0') + std::string(1, '\0') + Le(granule, 8) + Le(serial, 4) + Le(0, 4) + Le(0, 4) +
         std::string(1, static_cast<char>(segments.size())) + segments + body;
}
// The Vorbis identification packet starts with packet type 1 and the codec name, then version,
// channels and sample rate. The closing 13 bytes stay zero, since the tests look only at channels
// and rate.
std::string VorbisId(int channels, std::uint32_t rate) {
  return std::string(1, '\1') + "vorbis" + Le(0, 4) + std::string(1, static_cast<char>(channels)) + Le(rate, 4) +
         std::string(13, '\0');
}

TEST(AudioFileTest, OggVorbisLengthIsTheLastGranuleOfItsStream) {
  // All bits set is the Ogg mark for a page on which no packet ends. Taken as a number, it would
  // be by far the largest granule.
  const std::uint64_t none = ~std::uint64_t{0};
  // Serial 7 is the stream of the first page. Its last usable granule is 72000, and 72000 / 48000
  // gives 1.5 seconds; the 999999 of serial 9 must not win although it is larger.
  const std::string bytes = OggPage(7, 0, VorbisId(2, 48000)) + OggPage(7, 0, std::string(300, 'x')) +
                            OggPage(7, 24000, std::string(200, 'y')) +
                            OggPage(9, 999999, "another stream's page") +  // not ours: ignored
                            OggPage(7, 72000, std::string(50, 'z')) +
                            OggPage(7, none, std::string(10, 'w'));  // no packet ends here: ignored
  const AudioFileInfo info = ParseAudioFileInfo(bytes, "music.ogg");
  EXPECT_EQ(info.format, AudioFileInfo::Format::OggVorbis);
  EXPECT_EQ(info.sampleRate, 48000);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frames, 72000u);
  EXPECT_DOUBLE_EQ(info.length, 1.5);
}

TEST(AudioFileTest, OggThatIsNotVorbisIsRefused) {
  // The page itself is well-formed Ogg, so the refusal has to come from its first packet, which
  // does not start as Vorbis.
  const std::string opus = OggPage(1, 0, "OpusHead" + std::string(11, '\0'));
  EXPECT_THROW(ParseAudioFileInfo(opus, "voice.opus"), AudioFileError);
  // A rate of zero would leave the length without a divisor.
  EXPECT_THROW(ParseAudioFileInfo(OggPage(1, 0, VorbisId(1, 0)), "rate0.ogg"), AudioFileError);
  // These 14 bytes end inside the 27-byte fixed page header, so the later header fields must not
  // be read.
  EXPECT_THROW(ParseAudioFileInfo("OggS" + std::string(10, '\0'), "short.ogg"), AudioFileError);
}

}  // namespace
