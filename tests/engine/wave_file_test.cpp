// The samples of a PCM WAVE file, for a player that decodes no file itself.
#include "engine/wave_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pakumo {
namespace {

// Builds small WAVE files in memory and checks the samples, or the reason for refusal, that
// ReadWaveSamples gives. The helpers nest: little-endian numbers go into chunks, chunks into a
// RIFF file, and Read passes its bytes on. Samples are expected as floats from -1 up to just below
// 1, one whole channel after the other.
std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
std::string Le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// The size field counts the body without its pad: "odd" is written as size 3 but takes 4 bytes,
// and a reader that skips only 3 misses the next chunk.
std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
  return id + Le32(static_cast<std::uint32_t>(body.size())) + body +
         (pad && body.size() % 2 == 1 ? std::string(1, '\0') : "");
}
std::string Format(int channels, int rate, int bits, int format = 1) {
  // Bytes in one frame: two channels of 16 bits make 4, so a rate of 22050 gives 88200 bytes a
  // second.
  const int block = channels * bits / 8;
  return Chunk("fmt ", Le16(static_cast<std::uint16_t>(format)) +
                           Le16(static_cast<std::uint16_t>(channels)) + Le32(rate) +
                           Le32(rate * block) + Le16(static_cast<std::uint16_t>(block)) +
                           Le16(static_cast<std::uint16_t>(bits)));
}
std::string Riff(const std::string& chunks) {
  // The RIFF size also covers the four bytes of "WAVE", hence the 4.
  return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}
WaveSamples Read(const std::string& file) {
  return ReadWaveSamples({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
}

// An odd number of 8-bit samples, padded as RIFF asks: the pad is no sample.
// (A browser's own decoder once read such a sound as none at all.)
TEST(WaveFile, EightBitsWithAnOddCountAndItsPadByte) {
  const WaveSamples wave =
      Read(Riff(Format(1, 11025, 8) + Chunk("data", std::string("\x80\xff\x00", 3))));
  ASSERT_TRUE(wave.ok()) << wave.error;
  EXPECT_EQ(wave.rate, 11025);
  EXPECT_EQ(wave.frames, 3u);
  // 8-bit samples are unsigned around 128: 0x80 gives 0, 0xff gives 127/128 and 0x00 gives -1.
  EXPECT_EQ(wave.samples, (std::vector<float>{0.0f, 127 / 128.0f, -1.0f}));
}

TEST(WaveFile, SixteenBitStereoComesChannelAfterChannel) {
  // The file interleaves left and right: 0x4000 and 0xC000 are the left channel (0.5, -0.5),
  // 0x8000 and 0x7FFF the right.
  const std::string frames = Le16(0x4000) + Le16(0x8000) + Le16(0xC000) + Le16(0x7FFF);
  const WaveSamples wave =
      Read(Riff(Chunk("LIST", "odd") + Format(2, 22050, 16) + Chunk("data", frames)));
  ASSERT_TRUE(wave.ok()) << wave.error;
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.frames, 2u);
  EXPECT_EQ(wave.samples, (std::vector<float>{0.5f, -0.5f, -1.0f, 32767 / 32768.0f}));
}

TEST(WaveFile, ADataChunkLongerThanTheFileIsCutToIt) {
  const std::string file =
      Riff(Format(1, 22050, 16) + "data" + Le32(1000) + Le16(0x4000) + Le16(0x2000) + "\x01");
  const WaveSamples wave = Read(file);
  ASSERT_TRUE(wave.ok()) << wave.error;
  EXPECT_EQ(wave.samples, (std::vector<float>{0.5f, 0.25f}));
}

TEST(WaveFile, WhatIsNoPlainPcmFileIsToldWhy) {
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  // The exact reason matters where a file has two faults: Float has both format 3 and 32 bits, and
  // the format must be reported, not the width.
  for (const Case& c : {
           Case{"Empty", "", "not a RIFF WAVE file"},
           Case{"OtherRiff", "RIFF" + Le32(4) + "AVI ", "not a RIFF WAVE file"},
           Case{"NoFormat", Riff(Chunk("data", "ab")), "it has no format chunk"},
           Case{"NoData", Riff(Format(1, 22050, 8)), "it has no data chunk"},
           Case{"ShortFormat", Riff(Chunk("fmt ", "abc") + Chunk("data", "ab")),
                "its format chunk is cut short"},
           Case{"Float", Riff(Format(1, 22050, 32, 3) + Chunk("data", "abcd")),
                "its samples are not plain PCM"},
           Case{"SixChannels", Riff(Format(6, 22050, 16) + Chunk("data", "ab")),
                "it has neither one channel nor two"},
           Case{"TwentyFourBits", Riff(Format(1, 22050, 24) + Chunk("data", "abc")),
                "its samples are neither 8 nor 16 bits"},
           Case{"NoRate", Riff(Format(1, 0, 8) + Chunk("data", "ab")), "its rate is out of range"},
       }) {
    SCOPED_TRACE(c.name);
    const WaveSamples wave = Read(c.file);
    EXPECT_EQ(wave.error, c.why);
    EXPECT_TRUE(wave.samples.empty());
  }
}

}  // namespace
}  // namespace pakumo
