// Feeds arbitrary bytes to the WAVE reader that hands the page its effects'
// samples. Every input ends either in samples (one or two channels, as many
// as the frames say, each from -1 to 1) or in a short printable reason,
// never in a crash or a read past the bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/wave_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "wave_file_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pakumo::WaveSamples wave = pakumo::ReadWaveSamples(std::span(data, size));
  if (!wave.ok()) {
    if (!wave.samples.empty()) Fail("samples kept beside an error", wave.error);
    if (wave.error.size() > 80) Fail("reason too long", wave.error);
    for (char c : wave.error)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
        Fail("reason is not one printable line", wave.error);
    return 0;
  }
  if (wave.channels < 1 || wave.channels > 2) Fail("channels", std::to_string(wave.channels));
  if (wave.samples.size() != wave.frames * static_cast<std::size_t>(wave.channels))
    Fail("samples and frames disagree", std::to_string(wave.samples.size()));
  if (wave.samples.size() > size) Fail("more samples than bytes", std::to_string(size));
  for (const float s : wave.samples)
    if (!(s >= -1.0f && s < 1.0f)) Fail("a sample out of range", std::to_string(s));
  return 0;
}
