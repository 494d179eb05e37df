// A cut of the installed General MIDI font holds the same zones and sample
// points as the whole font, and FluidSynth plays it just as it plays the
// whole font.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/soundfont/sound_font.h"
#include "font_builder.h"

namespace pakumo::testing {
namespace {

namespace fs = std::filesystem;

const char GeneralMidi[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void Quiet(int, const char*, void*) {}

// The loudest point of a note played for a fifth of a second, or -1 when the
// font or the preset can't be loaded.
int Peak(const std::string& font, PresetId preset, int key) {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    fluid_set_log_function(level, Quiet, nullptr);
  }
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_synth_t* synth = new_fluid_synth(settings);
  int peak = -1;
  const int id = fluid_synth_sfload(synth, font.c_str(), 0);
  if (id != FLUID_FAILED &&
      fluid_sfont_get_preset(fluid_synth_get_sfont_by_id(synth, id), preset.bank, preset.program) &&
      fluid_synth_program_select(synth, 0, id, preset.bank, preset.program) == FLUID_OK &&
      fluid_synth_noteon(synth, 0, key, 110) == FLUID_OK) {
    std::vector<std::int16_t> left(8820), right(8820);
    fluid_synth_write_s16(synth, 8820, left.data(), 0, 1, right.data(), 0, 1);
    peak = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
      peak = std::max({peak, std::abs(int{left[i]}), std::abs(int{right[i]})});
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return peak;
}

using GeneralMidiCut = FontFiles;

TEST_F(GeneralMidiCut, SoundsLikeTheWholeFont) {
  if (!fs::exists(GeneralMidi)) GTEST_SKIP() << "no General MIDI font at " << GeneralMidi;
  const SoundFontIndex index = SoundFontIndex::Read(GeneralMidi);
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 73}, {0, 12}, {0, 33}, {128, 0}};
  const Bytes subset = index.Subset(asked);
  ASSERT_FALSE(subset.empty());
  EXPECT_LT(subset.size(), fs::file_size(GeneralMidi) / 2);
  const std::string path = Write(subset);

  // The same zones and sample points, read back by a parser of our own.
  const Font whole = Unflatten(Split(ReadBack(GeneralMidi)));
  const Font cut = Unflatten(Split(subset));
  ASSERT_EQ(cut.presets.size(), asked.size());
  for (const Preset& p : cut.presets) {
    const Preset* original = Find(whole, {p.bank, p.program});
    ASSERT_NE(original, nullptr) << p.name;
    EXPECT_EQ(Describe(cut, p), Describe(whole, *original));
  }

  struct Note {
    PresetId preset;
    int key;
  };
  const Note notes[] = {
      {{0, 73}, 72}, {{0, 12}, 67}, {{0, 33}, 40}, {{128, 0}, 38}, {{128, 0}, 42}};
  for (const Note& n : notes) {
    SCOPED_TRACE(std::to_string(n.preset.bank) + ":" + std::to_string(n.preset.program) + " key " +
                 std::to_string(n.key));
    const int full = Peak(GeneralMidi, n.preset, n.key);
    const int small = Peak(path, n.preset, n.key);
    EXPECT_GT(full, 500);
    EXPECT_NEAR(small, full, full * 0.03);
  }
  EXPECT_EQ(Peak(path, {0, 0}, 60), -1);  // the piano was left out
}

}  // namespace
}  // namespace pakumo::testing
