// Hand-made SoundFont 2 files for the cutter's tests: a font described by
// names (presets, instruments, samples and their zones), flattened to the
// file's nine tables and assembled into a file; and a cut file split and
// read back the same way, by a parser of the tests' own, so that a cut can
// be compared with the font it came from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/soundfont/sound_font.h"

namespace pakumo::testing {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t InstrumentGen = 41, SampleGen = 53;
constexpr std::uint16_t MonoSample = 1, RightSample = 2, LeftSample = 4;

struct Zone {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> gens;  // operator, amount
  std::vector<Bytes> mods;                                    // 10 bytes each
};
struct Preset {
  std::string name;
  std::uint16_t bank = 0, program = 0;
  std::vector<Zone> zones;
};
struct Instrument {
  std::string name;
  std::vector<Zone> zones;
};
struct Sample {
  std::string name;
  std::vector<std::int16_t> points;
  std::uint16_t type = MonoSample, link = 0;
  std::uint32_t loop_start = 0, loop_end = 0;  // from the sample's first point
  std::uint32_t rate = 22050;
  std::uint8_t pitch = 60;
};
struct Font {
  std::vector<Preset> presets;
  std::vector<Instrument> instruments;
  std::vector<Sample> samples;
};

// The file's pieces: the version, the sample points and the nine tables.
struct Raw {
  Bytes ifil{2, 0, 1, 0};
  Bytes smpl;
  std::vector<std::pair<std::string, Bytes>> pdta;
  // The table `id`, added empty at the end when there is none.
  Bytes& operator[](const std::string& id);
};

// Little-endian fields of a byte vector.
void Set16(Bytes& b, std::size_t at, std::uint32_t v);
void Set32(Bytes& b, std::size_t at, std::uint32_t v);
std::uint16_t Get16(const Bytes& b, std::size_t at);
std::uint32_t Get32(const Bytes& b, std::size_t at);
// The zero-ended name of 20 bytes at `at`.
std::string NameAt(const Bytes& b, std::size_t at);
// Where `id` (a chunk id or list type) first lies in the file.
std::size_t At(const Bytes& file, const std::string& id);

// Every sample is followed by 46 zero points, as the format asks.
Raw Flatten(const Font& font);
// A whole file: INFO (ifil, INAM), sdta (smpl) and pdta (the tables in order).
Bytes Assemble(const Raw& raw);
// Splits a whole file into its pieces; `info` gets the INFO chunks.
Raw Split(const Bytes& file, std::vector<std::pair<std::string, Bytes>>* info = nullptr);
Font Unflatten(Raw raw);

// Everything a preset plays, instruments and samples given by their contents
// rather than their indexes, so that a renumbered copy reads the same.
std::string Describe(const Font& font, const Preset& preset);
const Preset* Find(const Font& font, PresetId id);

// A modulator record of ten bytes, told apart by `seed`.
Bytes Mod(std::uint8_t seed);

// Four presets over four instruments and five samples; the first instrument
// and sample are used only by a preset that is never asked for, so every
// kept index moves:
//   Dust 0:9 -> dusty -> dust; Bells 0:5 (global zone) -> bells (global
//   zone) -> bell; Strings 0:7 -> strings -> left, whose partner is right;
//   Kit 128:0 -> drum -> thud, and bells over a key range.
Font Tiny();

// "a stereo half brings its partner" -> "AStereoHalfBringsItsPartner", for
// the names of parameterised cases.
std::string CaseName(const std::string& words);

// Writes fonts to files of their own, removed after the test.
class FontFiles : public ::testing::Test {
 protected:
  void TearDown() override;
  std::string Write(const Bytes& bytes);
  static Bytes ReadBack(const std::string& path);

 private:
  std::vector<std::string> paths_;
};

}  // namespace pakumo::testing
