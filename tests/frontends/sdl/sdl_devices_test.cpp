// The SDL devices themselves: the sounds and tunes through SDL_mixer with the
// dummy audio driver (CTest sets SDL_AUDIODRIVER=dummy), the mixer's gain,
// the sound fonts looked for, and the input from SDL's virtual joystick.
// When a tune plays and ends is the tune clock's (tests/app); here the clock
// is set by hand and only the sound is looked at.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/tune_clock.h"
#include "engine/input_states.h"
#include "engine/midi_file.h"
#include "frontends/sdl/mixer_output.h"
#include "frontends/sdl/sdl_input.h"
#include "frontends/sdl/sdl_sound.h"
#include "frontends/sdl/tune_synth.h"
#include "game/core/catalogue.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// A one-note Standard MIDI File, under a second long.
std::vector<unsigned char> ShortTune() {
  // The header: format 0, one track, 96 ticks a beat.
  const std::string header("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
  // The track: the note on, off 160 ticks later, the track's end.
  const std::string track("MTrk\0\0\0\x0d\0\x90\x3c\x64\x81\x20\x80\x3c\0\0\xff\x2f\0", 21);
  const std::string tune = header + track;
  return {tune.begin(), tune.end()};
}

class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Whether a General MIDI font is installed for the tunes to be played with.
  static bool HaveSoundFont() {
    SdlMixer mixer;
    TuneSynth synth;
    return mixer.ready() && synth.ready();
  }

  testing::ScratchFolder scratch_{"pakumo_sdl_test"};
  const fs::path dir_ = scratch_.path();
};

// The tune clock drives the synthesiser: a play sounds, a stop or hold
// silences it where it is, the end of the tune's length halts it.
TEST_F(SdlAudio, TheTitleTuneSoundsAsTheClockSays) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/pakumo_title.mid";
  SdlSound sound;
  ASSERT_TRUE(sound.mixer().ready());
  SetClock clock{0};
  TuneClock tunes{clock};
  tunes.set_device(&sound);
  ASSERT_TRUE(tunes.Open(path.c_str()));
  EXPECT_FALSE(sound.tune_sounding()) << "sounds before it is played";
  tunes.Play(true);
  EXPECT_TRUE(sound.tune_sounding());
  clock.now = 500;
  tunes.Hold();
  EXPECT_FALSE(sound.tune_sounding());
  clock.now = 900;
  tunes.Release();
  EXPECT_TRUE(sound.tune_sounding());
  clock.now = 100000;  // long past its end
  EXPECT_TRUE(tunes.TakeNotice());
  EXPECT_FALSE(sound.tune_sounding());
  tunes.Play(false);  // from the start again
  EXPECT_TRUE(sound.tune_sounding());
  tunes.Close();
  EXPECT_FALSE(sound.tune_sounding());
}

// The loudest sample of the next `ms` of the tune, rendered as the mixer
// would (22050 Hz stereo, 32-bit float; full scale is 1).
float Loudest(TuneSynth& synth, int ms) {
  std::vector<float> block(2 * 512);
  float loudest = 0;
  for (int done = 0; done < 22050 * ms / 1000; done += 512) {
    synth.Render(reinterpret_cast<Uint8*>(block.data()),
                 static_cast<int>(block.size() * sizeof(float)));
    for (const float v : block) loudest = std::max(loudest, std::fabs(v));
  }
  return loudest;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SdlAudio, TheSynthesiserPlaysEachTuneWithTheInstrumentsItNames) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  TuneSynth synth;
  if (!synth.ready()) GTEST_SKIP() << "no General MIDI sound font installed";
  // One after the other on the same synthesiser, as the game plays them,
  // and back to the first, whose instruments are already there.
  for (const char* name : {"pakumo_title.mid", "pakumo_game.mid", "pakumo_title.mid"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/" + name;
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    const MidiFileInfo info = ReadMidiFileInfo(bytes);
    ASSERT_TRUE(info.ok()) << info.error;
    ASSERT_TRUE(synth.Load(bytes, info.presets));
    for (const PresetId p : info.presets)
      EXPECT_TRUE(synth.HasInstrument(p)) << "bank " << p.bank << " program " << p.program;
    EXPECT_FALSE(synth.HasInstrument({0, 0})) << "the piano, which no tune plays, was loaded";
    EXPECT_EQ(Loudest(synth, 300), 0) << "sounds before it is started";
    synth.Start();
    EXPECT_GT(Loudest(synth, 2000), 0.05f) << "the tune is (nearly) silent";
    synth.Pause();
    Loudest(synth, 25);  // the fade-out, 10 ms
    EXPECT_EQ(Loudest(synth, 200), 0);
    synth.Resume();
    EXPECT_GT(Loudest(synth, 2000), 0.05f);
    synth.Halt();
    EXPECT_FALSE(synth.sounding());
    EXPECT_EQ(Loudest(synth, 200), 0);
  }
}

TEST_F(SdlAudio, FontsThatCantBeUsedLeaveTheTunesSilentNotBroken) {
  const std::string garbage = Write("garbage.sf2", std::vector<unsigned char>(5000, 0x5A));
  const std::string truncated =
      Write("truncated.sf2", {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0, 0, 's', 'f', 'b', 'k'});
  for (const std::string& fonts :
       {(dir_ / "missing.sf2").string(), garbage, truncated, garbage + ":" + truncated}) {
    SCOPED_TRACE(fonts);
    setenv("SDL_SOUNDFONTS", fonts.c_str(), 1);
    SdlMixer mixer;
    ASSERT_TRUE(mixer.ready());
    TuneSynth synth;
    const std::vector<unsigned char> tune = ShortTune();
    const MidiFileInfo info = ReadMidiFileInfo(tune);
    if (synth.Load({tune.begin(), tune.end()}, info.presets)) synth.Start();
    EXPECT_EQ(Loudest(synth, 300), 0);
    synth.Halt();
  }
  unsetenv("SDL_SOUNDFONTS");
}

TEST_F(SdlAudio, ASoundPlayedAgainWhileItSoundsGetsAVoiceOfItsOwn) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlEffects sounds(mixer);
  sounds.Play(SoundExplosion);  // three seconds long: voice 0
  sounds.Play(SoundExplosion);  // over it, on voice 1
  EXPECT_EQ(sounds.VoiceCount(SoundExplosion), 2);
  EXPECT_NE(Mix_Playing(0), 0);
  EXPECT_NE(Mix_Playing(1), 0);
  EXPECT_EQ(sounds.VoiceCount(SoundEat), 0) << "each sound has voices of its own";

  // Once they have fallen silent, the first voice is taken again.
  Mix_HaltChannel(-1);
  sounds.Play(SoundExplosion);
  EXPECT_EQ(sounds.VoiceCount(SoundExplosion), 2);
  EXPECT_NE(Mix_Playing(0), 0);
  EXPECT_EQ(Mix_Playing(1), 0);
}

// The pause holds the effects: a sound already sounding stops where it is
// for as long as the hold lasts (far longer than the sound), one played
// meanwhile waits too, and after the release both play out to their ends.
TEST_F(SdlAudio, HeldEffectsStopWhereTheyAreAndGoOnAtTheRelease) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlEffects sounds(mixer);
  sounds.Play(SoundEat);  // a fifth of a second: voice 0
  sounds.Hold();
  sounds.Hold();              // twice is once
  sounds.Play(SoundWarning);  // voice 1
  SDL_Delay(800);
  for (const int voice : {0, 1}) {
    EXPECT_NE(Mix_Playing(voice), 0) << "voice " << voice << " played on through the hold";
    EXPECT_NE(Mix_Paused(voice), 0) << "voice " << voice;
  }
  sounds.Release();
  EXPECT_FALSE(sounds.held());
  EXPECT_EQ(Mix_Paused(-1), 0) << "every voice goes on";
  // Both end by themselves; a generous wait, not a measure of speed.
  for (int waited = 0; waited < 5000 && Mix_Playing(-1) != 0; waited += 20) SDL_Delay(20);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, VoicesGrowPastTheFirstChannelsAndEveryOneSounds) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlEffects sounds(mixer);
  for (int i = 0; i < 40; ++i) sounds.Play(SoundExplosion);
  EXPECT_EQ(sounds.VoiceCount(SoundExplosion), 40);
  // Voices are numbered from 0 and each is a mixer channel.
  for (int voice = 0; voice < 40; ++voice) EXPECT_NE(Mix_Playing(voice), 0) << "voice " << voice;
}

TEST_F(SdlAudio, WithoutAnAudioDeviceEverythingStaysSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlSound sound;
    EXPECT_FALSE(sound.mixer().ready());
    sound.PlayEffect(SoundEat);
    EXPECT_EQ(sound.effects().VoiceCount(SoundEat), 0);
    EXPECT_FALSE(sound.PlaysTunes());
    sound.HoldEffects(true);
    sound.HoldEffects(false);
    sound.HaltTune();
    EXPECT_FALSE(sound.tune_sounding());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// ---- options: no sound, no effects, no music ------------------------------

TEST_F(SdlAudio, WhatThePlayerTurnsOffStaysSilent) {
  {
    SdlSound sound({.sound = false});  // --nosound: no audio opened at all
    EXPECT_FALSE(sound.mixer().ready());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(sound.PlaysTunes());
  }
  SdlSound sound({.effects = false, .music = false});  // --nosfx --nomusic
  ASSERT_TRUE(sound.mixer().ready());
  sound.PlayEffect(SoundExplosion);
  EXPECT_EQ(sound.effects().VoiceCount(SoundExplosion), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(sound.PlaysTunes()) << "no synthesiser made for the music turned off";
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  return p.param.name;
}

// ---- the sound fonts looked for ------------------------------------------

struct FontCase {
  const char* name;
  std::vector<std::string> files;  // made under the root, as the system's paths
  const char* chosen;              // "" for none
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class ChooseFontsUnder : public ::testing::TestWithParam<FontCase> {
 protected:
  testing::ScratchFolder scratch_{"pakumo_fonts_test"};
};

TEST_P(ChooseFontsUnder, TakesTheFirstReadableFontInDebiansOrder) {
  const std::string root = scratch_.path().string();
  for (const std::string& file : GetParam().files) {
    const fs::path path = root + file.substr(0, file.find(' '));
    fs::create_directories(path.parent_path());
    if (file.ends_with(" (folder)")) {
      fs::create_directory(path);
    } else if (file.ends_with(" (dangling link)")) {
      fs::create_symlink(root + "/etc/alternatives/nowhere.sf2", path);
    } else {
      std::ofstream(path) << "font";
    }
  }
  const std::vector<std::string> chosen = ChooseFonts(nullptr, root);
  if (*GetParam().chosen == '\0') {
    EXPECT_TRUE(chosen.empty());
  } else {
    EXPECT_EQ(chosen, std::vector<std::string>{root + GetParam().chosen});
  }
}

const std::string Sf2 = "/usr/share/sounds/sf2/", Sf3 = "/usr/share/sounds/sf3/";

INSTANTIATE_TEST_SUITE_P(
    Table, ChooseFontsUnder,
    ::testing::Values(
        FontCase{"EveryOne",
                 {Sf2 + "default-GM.sf2", Sf3 + "default-GM.sf3", Sf2 + "TimGM6mb.sf2",
                  Sf2 + "FluidR3_GM.sf2", Sf3 + "FluidR3_GM.sf3"},
                 "/usr/share/sounds/sf2/default-GM.sf2"},
        FontCase{"DefaultSf3BeforeTheNamedFonts",
                 {Sf3 + "default-GM.sf3", Sf2 + "TimGM6mb.sf2", Sf2 + "FluidR3_GM.sf2"},
                 "/usr/share/sounds/sf3/default-GM.sf3"},
        FontCase{"TimGM6mbBeforeFluidR3",
                 {Sf2 + "TimGM6mb.sf2", Sf2 + "FluidR3_GM.sf2", Sf3 + "FluidR3_GM.sf3"},
                 "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        FontCase{"FluidR3Sf2BeforeSf3",
                 {Sf2 + "FluidR3_GM.sf2", Sf3 + "FluidR3_GM.sf3"},
                 "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
        FontCase{
            "FluidR3Sf3Last", {Sf3 + "FluidR3_GM.sf3"}, "/usr/share/sounds/sf3/FluidR3_GM.sf3"},
        FontCase{"DanglingDefaultLinksArePassedOver",
                 {Sf2 + "default-GM.sf2 (dangling link)", Sf3 + "default-GM.sf3 (dangling link)",
                  Sf2 + "FluidR3_GM.sf2"},
                 "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
        FontCase{"AFolderIsNoFont",
                 {Sf2 + "default-GM.sf2 (folder)", Sf2 + "TimGM6mb.sf2"},
                 "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        FontCase{"OtherFontsAreNotLookedFor", {Sf2 + "GeneralUser.sf2"}, ""},
        FontCase{"None", {}, ""}),
    CaseName<FontCase>);

TEST(ChooseFonts, ThePlayersListWinsWhenItIsSet) {
  // The system's own fonts are there or not; the player's list wins anyway.
  EXPECT_EQ(ChooseFonts("/a/one.sf2:/b/two.sf3"),
            (std::vector<std::string>{"/a/one.sf2", "/b/two.sf3"}));
  EXPECT_EQ(ChooseFonts(":/a/one.sf2::"), std::vector<std::string>{"/a/one.sf2"});
  // Set but empty: as if unset, the system's fonts are looked for.
  EXPECT_EQ(ChooseFonts(""), ChooseFonts(nullptr));
}

// ---- the mixer's gain ------------------------------------------------------

TEST_F(SdlAudio, TheMixersGainIsKeptAndTheMixIsMadeInFloatingPoint) {
  {
    SdlMixer silent(false);
    silent.SetGain(0.25f);
    EXPECT_EQ(silent.gain(), 0.25f) << "kept while no audio is open";
  }
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  EXPECT_EQ(mixer.gain(), 1.0f);
  mixer.SetGain(0.49f);
  EXPECT_EQ(mixer.gain(), 0.49f);
  // The mixer adds in floating point, so a pile-up reaches the finisher whole.
  const std::optional<MixerOutput> out = OpenMixerOutput();
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->format, AUDIO_F32SYS);
}

}  // namespace
}  // namespace pakumo
