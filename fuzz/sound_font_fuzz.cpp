// Feeds arbitrary bytes to the SoundFont reader, as a font swapped in where
// the player's font was would, and cuts what it reads. A damaged font ends in
// a short printable reason and holds no presets; a font read whole is cut
// for the presets it has, and every cut is itself a font that reads whole,
// holds just the asked presets, and cuts to itself again.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/soundfont/sound_font.h"

namespace {

using pakumo::PresetId;
using pakumo::SoundFontIndex;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "sound_font_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// A file in memory that the reader opens by its path (/proc/self/fd/N);
// rewritten for each input, so nothing is left on disk.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(memfd_create(name, 0)) {
    if (fd_ < 0) Fail("memfd_create", name);
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::string& Hold(std::span<const std::uint8_t> bytes) {
    if (ftruncate(fd_, 0) != 0) Fail("ftruncate", path_);
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t n = pwrite(fd_, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
      if (n <= 0) Fail("pwrite", path_);
      at += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

std::string Name(PresetId p) { return std::to_string(p.bank) + ":" + std::to_string(p.program); }

void CheckRefused(const SoundFontIndex& font) {
  const std::string& error = font.error();
  if (error.empty() || error.size() > 80) Fail("reason empty or too long", error);
  for (char c : error) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
      Fail("reason is not one printable line", error);
    }
  }
  if (font.Has({0, 0}) || font.Has({128, 0})) Fail("presets kept beside an error", error);
  const PresetId asked[] = {{0, 0}, {128, 0}};
  if (!font.Subset(asked).empty()) Fail("a cut of a refused font", error);
}

// The General MIDI presets the font has, melodic ones then drum kits.
std::vector<PresetId> PresetsHeld(const SoundFontIndex& font) {
  std::vector<PresetId> held;
  for (const std::uint16_t bank : {std::uint16_t{0}, std::uint16_t{128}}) {
    for (std::uint16_t program = 0; program < 128; ++program) {
      if (font.Has({bank, program})) held.push_back({bank, program});
    }
  }
  return held;
}

// A cut for `asked` (all of which the font has) must read whole, hold the
// asked presets and none of the others held, and cut to the same bytes.
void CheckCut(const SoundFontIndex& font, std::span<const PresetId> asked,
              const std::vector<PresetId>& held, std::size_t input_size) {
  static MemoryFile cut_file("sound_font_fuzz_cut");
  const std::vector<std::uint8_t> cut = font.Subset(asked);
  // Only a cut of over 4 GB is refused, which a small input can't make.
  if (cut.empty()) {
    if (input_size < (1u << 18)) Fail("no cut for presets the font has", Name(asked[0]));
    return;
  }
  const SoundFontIndex again = SoundFontIndex::Read(cut_file.Hold(cut));
  if (!again.ok()) Fail("a cut that doesn't read back", again.error());
  for (PresetId p : held) {
    const bool wanted = std::find(asked.begin(), asked.end(), p) != asked.end();
    if (again.Has(p) != wanted)
      Fail(wanted ? "an asked preset lost" : "a preset not asked kept", Name(p));
  }
  if (again.Subset(asked) != cut) Fail("a cut that cuts to something else", Name(asked[0]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile font_file("sound_font_fuzz_font");
  const SoundFontIndex font = SoundFontIndex::Read(font_file.Hold(std::span(data, size)));
  if (!font.ok()) {
    CheckRefused(font);
    return 0;
  }
  const std::vector<PresetId> held = PresetsHeld(font);
  if (held.empty()) return 0;
  // The first few together, then the last alone.
  const std::size_t few = std::min<std::size_t>(held.size(), 4);
  CheckCut(font, std::span(held.data(), few), held, size);
  CheckCut(font, std::span(&held.back(), 1), held, size);
  return 0;
}
