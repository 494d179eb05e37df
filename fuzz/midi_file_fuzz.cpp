// Feeds arbitrary bytes to the tune reader, as a tune file swapped in the
// play folder would. Every input ends either in a whole tune (its instruments
// sorted, each once, drum kits only in bank 128 or a melodic bank below 128)
// or in a short printable reason, never in a crash or a read past the bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/midi_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "midi_file_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pakumo::MidiFileInfo info = pakumo::ReadMidiFileInfo(std::span(data, size));
  if (!info.ok()) {
    if (!info.presets.empty()) Fail("instruments kept beside an error", info.error);
    if (info.error.size() > 80) Fail("reason too long", info.error);
    for (char c : info.error)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
        Fail("reason is not one printable line", info.error);
    return 0;
  }
  if (!std::is_sorted(info.presets.begin(), info.presets.end()) ||
      std::adjacent_find(info.presets.begin(), info.presets.end()) != info.presets.end())
    Fail("instruments not sorted or repeated", std::to_string(info.presets.size()));
  for (const pakumo::PresetId& p : info.presets)
    if (p.program > 127 || (p.bank > 127 && p.bank != 128))
      Fail("instrument out of range", std::to_string(p.bank) + "/" + std::to_string(p.program));
  return 0;
}
