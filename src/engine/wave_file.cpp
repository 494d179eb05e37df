/*
 * Walks the chunks of a RIFF WAVE file held in memory and converts its PCM data to floats stored
 * one channel after the other. The walk only gathers the format and the data; both are checked
 * after it, so the two chunks may come in either order. Any failure returns a result that carries
 * just the error text.
 */
#include "engine/wave_file.h"

#include <cstring>

namespace pakumo {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  // Each byte is widened before its shift, since p[3] << 24 in a signed int could reach the sign
  // bit.
  return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

WaveSamples Failed(const char* why) {
  WaveSamples wave;
  wave.error = why;
  return wave;
}

}  // namespace

WaveSamples ReadWaveSamples(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Failed("not a RIFF WAVE file");
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::span<const std::uint8_t> data;
  bool have_format = false, have_data = false;
  std::size_t at = 12;
  // at never passes the end, so this unsigned subtraction cannot wrap.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* head = bytes.data() + at;
    const std::size_t size = Le32(head + 4);
    const std::size_t left = bytes.size() - at - 8;
    const std::span<const std::uint8_t> body = bytes.subspan(at + 8, size < left ? size : left);
    if (std::memcmp(head, "fmt ", 4) == 0 && !have_format) {
      // The fields read below end at byte 16, the two bytes of the sample size being the last.
      if (body.size() < 16) return Failed("its format chunk is cut short");
      format = Le16(body.data());
      channels = Le16(body.data() + 2);
      rate = Le32(body.data() + 4);
      bits = Le16(body.data() + 14);
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0 && !have_data) {
      data = body;
      have_data = true;
    }
    // The chunk reaches the end of the bytes, so nothing can follow it; stopping here also keeps a
    // huge size out of the sum below.
    if (size >= left) break;
    at += 8 + size + (size & 1);  // chunks of odd size are padded to even
  }
  if (!have_format) return Failed("it has no format chunk");
  if (!have_data) return Failed("it has no data chunk");
  if (format != 1) return Failed("its samples are not plain PCM");
  if (channels < 1 || channels > 2) return Failed("it has neither one channel nor two");
  if (bits != 8 && bits != 16) return Failed("its samples are neither 8 nor 16 bits");
  if (rate < 1000 || rate > 384000) return Failed("its rate is out of range");
  WaveSamples wave;
  wave.rate = static_cast<int>(rate);
  wave.channels = channels;
  const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits / 8);
  // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
  wave.frames = data.size() / frame_bytes;
  wave.samples.resize(wave.frames * static_cast<std::size_t>(channels));
  for (std::size_t frame = 0; frame < wave.frames; ++frame) {
    for (int c = 0; c < channels; ++c) {
      const std::uint8_t* p = data.data() + frame * frame_bytes + c * (bits / 8);
      // Unsigned 0, 128 and 255 become -1, 0 and about 0.992; signed -32768 becomes -1.
      const float value = bits == 8
                              ? static_cast<float>(p[0] - 128) / 128.0f
                              : static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
      // The file interleaves its channels; here channel 1 starts at index frames.
      wave.samples[static_cast<std::size_t>(c) * wave.frames + frame] = value;
    }
  }
  return wave;
}

}  // namespace pakumo
