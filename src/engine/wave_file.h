// The samples of a RIFF WAVE file of plain PCM (8-bit unsigned or 16-bit
// signed, one channel or two), as floats from -1 to 1: what a sound player
// that decodes no file itself is handed (the web page's Web Audio buffers).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pakumo {

struct WaveSamples {
  std::string error;  // empty when the file was read
  int rate = 0;       // frames a second
  int channels = 0;
  std::size_t frames = 0;
  // Channel after channel, `frames` each: 8-bit (b - 128) / 128, 16-bit s / 32768.
  std::vector<float> samples;
  bool ok() const { return error.empty(); }
};

// Reads the format and the data chunks wherever they stand, chunks of other
// kinds passed over, never past the bytes given. A data chunk longer than
// what is left is cut to it; a last byte that makes no whole frame (the
// padding of an odd chunk) is no sample.
WaveSamples ReadWaveSamples(std::span<const std::uint8_t> bytes);

}  // namespace pakumo
