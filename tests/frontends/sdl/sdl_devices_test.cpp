// The SDL devices themselves: the sounds and tunes through SDL_mixer with the
// dummy audio driver (CTest sets SDL_AUDIODRIVER=dummy), the mixer's volume
// and mute, the sound fonts looked for, and the input from SDL's virtual
// joystick.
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

#include "engine/input_states.h"
#include "engine/midi_file.h"
#include "frontends/sdl/mixer_output.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/sdl_input.h"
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

  // Hands the tunes' events to the device, as the main loop does, for up to
  // `ms` or until the play has ended; returns how many were notices.
  static int PumpUntilEnded(SdlTunes& midi, int ms) {
    const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(ms);
    int notices = 0;
    SDL_Event event;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
      midi.Poll();
      if (SDL_WaitEventTimeout(&event, 20) != 0 && midi.HandleEvent(event)) ++notices;
      if (!midi.playing() && notices > 0) break;
      if (!midi.playing() && !midi.sounding() &&
          SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0)
        break;
    }
    return notices;
  }

  testing::ScratchFolder scratch_{"pakumo_sdl_test"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(SdlAudio, TheTitleTuneOpensAndPlays) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/pakumo_title.mid";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  ASSERT_TRUE(midi.Open(path.c_str()));
  midi.Play(true);
  EXPECT_TRUE(midi.playing());
  EXPECT_TRUE(midi.sounding());
  // The stop interrupts a play that asked for a notice: its notice follows.
  midi.Stop();
  EXPECT_EQ(PumpUntilEnded(midi, 500), 1);
  midi.Close();
  EXPECT_FALSE(midi.sounding());
  EXPECT_EQ(PumpUntilEnded(midi, 200), 0);  // the halt's own end is no notice
}

TEST_F(SdlAudio, APlayThatEndsBringsOneNoticeAndTheNextPlayRewinds) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  ASSERT_TRUE(midi.Open(Write("short.mid", ShortTune()).c_str()));
  const Uint32 start = SDL_GetTicks();
  midi.Play(true);
  EXPECT_EQ(PumpUntilEnded(midi, 8000), 1);
  EXPECT_FALSE(midi.playing());
  // Ended by its own length, not by the synthesiser's ringing out after it.
  EXPECT_LT(SDL_GetTicks() - start, 1500u);

  midi.Play(false);  // from the end: starts again from the beginning
  EXPECT_TRUE(midi.playing());
  EXPECT_TRUE(midi.sounding());
  EXPECT_EQ(PumpUntilEnded(midi, 8000), 0);  // it ends again, but asked for no notice
  EXPECT_FALSE(midi.sounding());
}

TEST_F(SdlAudio, MissingAndDamagedTunesStaySilent) {
  // Without a font nothing opens anyway: the tunes must be refused for
  // themselves.
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  EXPECT_FALSE(midi.Open((dir_ / "nowhere.mid").c_str()));
  EXPECT_FALSE(midi.Open(dir_.c_str())) << "a folder is no tune";
  EXPECT_FALSE(midi.Open(Write("bad.mid", {'M', 'T', 'h', 'd', 0xFF, 0xFF, 1, 2, 3}).c_str()));
  // A blip of a few milliseconds: looping it would flood the queue.
  EXPECT_FALSE(midi.Open(
      Write("blip.mid", {'M', 'T', 'h',  'd',  0,   0,   0,    6,    0,    0,   0,    1,
                         0,   96,  'M',  'T',  'r', 'k', 0,    0,    0,    12,  0x00, 0x90,
                         60,  100, 0x04, 0x80, 60,  0,   0x00, 0xFF, 0x2F, 0x00})
          .c_str()));
  midi.Play(true);
  midi.Stop();
  midi.Close();
  EXPECT_FALSE(midi.playing());
  EXPECT_FALSE(midi.sounding());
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
  SdlSounds sounds(mixer);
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
  SdlSounds sounds(mixer);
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
  SdlSounds sounds(mixer);
  for (int i = 0; i < 40; ++i) sounds.Play(SoundExplosion);
  EXPECT_EQ(sounds.VoiceCount(SoundExplosion), 40);
  // Voices are numbered from 0 and each is a mixer channel.
  for (int voice = 0; voice < 40; ++voice) EXPECT_NE(Mix_Playing(voice), 0) << "voice " << voice;
}

TEST_F(SdlAudio, WithoutAnAudioDeviceEverythingStaysSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlMixer mixer;
    EXPECT_FALSE(mixer.ready());
    SdlSounds sounds(mixer);
    sounds.Play(SoundEat);
    EXPECT_EQ(sounds.VoiceCount(SoundEat), 0);
    SdlTunes midi(mixer);
    const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/pakumo_title.mid";
    EXPECT_FALSE(midi.Open(path.c_str()));
    midi.Play(true);
    midi.Poll();
    midi.Stop();
    midi.Close();
    EXPECT_FALSE(midi.playing());
    EXPECT_FALSE(midi.sounding());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// ---- holding the tune for the pause screen --------------------------------

// A tune of 1.25 s (the one note held for 240 ticks of 96 a beat at 120 beats
// a minute): long enough to hold in the middle of.
std::vector<unsigned char> TuneOfALittleOverASecond() {
  const std::string header("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
  const std::string track("MTrk\0\0\0\x0d\0\x90\x3c\x64\x81\x70\x80\x3c\0\0\xff\x2f\0", 21);
  const std::string tune = header + track;
  return {tune.begin(), tune.end()};
}

void Wait(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

TEST_F(SdlAudio, AHeldTuneKeepsItsPlaceAndItsEndClockStands) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  ASSERT_TRUE(midi.Open(Write("long.mid", TuneOfALittleOverASecond()).c_str()));
  const Uint32 start = SDL_GetTicks();
  midi.Play(true);
  Wait(400);
  const std::uint32_t left_before = midi.MsUntilEnd();
  EXPECT_NEAR(left_before, 850, 150);

  midi.Hold();
  EXPECT_TRUE(midi.held());
  EXPECT_TRUE(midi.playing()) << "the game's play goes on, held";
  EXPECT_FALSE(midi.sounding());
  EXPECT_EQ(midi.MsUntilEnd(), UINT32_MAX) << "a held tune has no end to wake up for";
  midi.Hold();  // again: nothing more
  // Held for longer than the rest of the tune: it must not end meanwhile.
  EXPECT_EQ(PumpUntilEnded(midi, 1200), 0) << "the hold brought a notice";
  EXPECT_TRUE(midi.playing());

  midi.Release();
  EXPECT_FALSE(midi.held());
  EXPECT_TRUE(midi.sounding());
  EXPECT_NEAR(midi.MsUntilEnd(), left_before, 60) << "the held time was counted";
  EXPECT_EQ(PumpUntilEnded(midi, 3000), 1);
  EXPECT_FALSE(midi.playing());
  // Played for its 1.25 s plus the 1.2 s hold.
  EXPECT_GE(SDL_GetTicks() - start, 2400u);
  midi.Release();  // again: nothing more
  EXPECT_FALSE(midi.sounding());
}

// What the game does while the pause screen holds the tune still happens;
// what it stopped or closed stays so at the release.
struct WhileHeld {
  const char* name;
  void (*game)(SdlTunes&);
  int notices;             // from the game's call, none from the hold itself
  bool playing, sounding;  // after the release
};

void PrintTo(const WhileHeld& c, std::ostream* os) { *os << c.name; }

class SdlTunesHeld : public SdlAudio, public ::testing::WithParamInterface<WhileHeld> {};

TEST_P(SdlTunesHeld, TheGamesOwnCallsStillWork) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  ASSERT_TRUE(midi.Open(Write("long.mid", TuneOfALittleOverASecond()).c_str()));
  midi.Play(true);
  midi.Hold();
  GetParam().game(midi);
  EXPECT_FALSE(midi.sounding()) << "sounds while held";
  EXPECT_EQ(PumpUntilEnded(midi, 300), GetParam().notices);
  midi.Release();
  EXPECT_EQ(midi.playing(), GetParam().playing);
  EXPECT_EQ(midi.sounding(), GetParam().sounding);
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  return p.param.name;
}

void NothingMore(SdlTunes&) {}
void StopIt(SdlTunes& tunes) { tunes.Stop(); }
void CloseIt(SdlTunes& tunes) { tunes.Close(); }
void StopAndPlayAgain(SdlTunes& tunes) {
  tunes.Stop();
  tunes.Play(false);
}
void PlayAnotherTune(SdlTunes& tunes) {
  tunes.Close();
  const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/pakumo_title.mid";
  ASSERT_TRUE(tunes.Open(path.c_str()));
  tunes.Play(false);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SdlTunesHeld,
    ::testing::Values(WhileHeld{"Nothing", NothingMore, 0, true, true},
                      WhileHeld{"Stop", StopIt, 1, false, false},
                      WhileHeld{"Close", CloseIt, 1, false, false},
                      WhileHeld{"StopThenPlay", StopAndPlayAgain, 1, true, true},
                      WhileHeld{"AnotherTune", PlayAnotherTune, 1, true, true}),
    CaseName<WhileHeld>);

TEST_F(SdlAudio, HoldingWhileNothingPlaysIsHarmless) {
  // No sound output at all, then a tune that is open but not playing.
  {
    SdlMixer silent(false);
    SdlTunes midi(silent);
    midi.Hold();
    midi.Release();
    midi.Release();
    EXPECT_FALSE(midi.playing());
  }
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlTunes midi(mixer);
  midi.Hold();
  midi.Release();
  ASSERT_TRUE(midi.Open(Write("long.mid", TuneOfALittleOverASecond()).c_str()));
  midi.Hold();
  midi.Release();
  EXPECT_FALSE(midi.sounding()) << "the release started a tune nobody played";
  EXPECT_EQ(PumpUntilEnded(midi, 200), 0);
  midi.Play(false);
  EXPECT_TRUE(midi.sounding());
}

// ---- options: no sound, no effects, no music ------------------------------

TEST_F(SdlAudio, WhatThePlayerTurnsOffStaysSilent) {
  {
    SdlMixer mixer(false);  // --nosound: no audio opened at all
    EXPECT_FALSE(mixer.ready());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    mixer.SetVolume(40);
    mixer.SetMuted(true);
    EXPECT_EQ(mixer.volume(), 40);
    EXPECT_TRUE(mixer.muted());
  }
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  SdlSounds sounds(mixer, false);  // --nosfx
  sounds.Play(SoundExplosion);
  EXPECT_EQ(sounds.VoiceCount(SoundExplosion), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  SdlTunes tunes(mixer, false);  // --nomusic
  const std::string path = std::string(PAKUMO_SOURCE_DIR) + "/assets/music/pakumo_title.mid";
  EXPECT_FALSE(tunes.Open(path.c_str()));
  tunes.Play(true);
  tunes.Hold();
  tunes.Release();
  EXPECT_FALSE(tunes.playing());
  EXPECT_FALSE(tunes.sounding());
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

// ---- the mixer's volume and mute -----------------------------------------

TEST_F(SdlAudio, TheMixersVolumeAndMuteAreKept) {
  SdlMixer mixer;
  ASSERT_TRUE(mixer.ready());
  EXPECT_EQ(mixer.volume(), 100);
  EXPECT_FALSE(mixer.muted());
  mixer.SetVolume(130);
  EXPECT_EQ(mixer.volume(), 100);
  mixer.SetVolume(-5);
  EXPECT_EQ(mixer.volume(), 0);
  mixer.SetVolume(70);
  mixer.SetMuted(true);
  mixer.SetMuted(true);
  EXPECT_TRUE(mixer.muted());
  mixer.SetMuted(false);
  EXPECT_EQ(mixer.volume(), 70) << "unmuting brings the volume back";
  // The mixer adds in floating point, so a pile-up reaches the finisher whole.
  const std::optional<MixerOutput> out = OpenMixerOutput();
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->format, AUDIO_F32SYS);
}

}  // namespace
}  // namespace pakumo
