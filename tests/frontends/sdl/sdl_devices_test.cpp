// The SDL devices themselves: the sounds and tunes through SDL_mixer with the
// dummy audio driver (CTest sets SDL_AUDIODRIVER=dummy), and the input from
// SDL's virtual joystick.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/input_states.h"
#include "engine/midi_file.h"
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
// would (22050 Hz stereo, 16-bit).
int Loudest(TuneSynth& synth, int ms) {
  std::vector<std::int16_t> block(2 * 512);
  int loudest = 0;
  for (int done = 0; done < 22050 * ms / 1000; done += 512) {
    synth.Render(reinterpret_cast<Uint8*>(block.data()), static_cast<int>(block.size() * 2));
    for (const std::int16_t v : block) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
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
    EXPECT_GT(Loudest(synth, 2000), 3000) << "the tune is (nearly) silent";
    synth.Pause();
    EXPECT_EQ(Loudest(synth, 200), 0);
    synth.Resume();
    EXPECT_GT(Loudest(synth, 2000), 3000);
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
    EXPECT_LE(Loudest(synth, 300), 2);  // the synthesiser's dither at most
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

// ---- joystick ------------------------------------------------------------

class SdlJoystick : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }

  // Hands the queue's joystick events to the input, as the main loop does.
  static void Pump(SdlInput& input) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) input.HandleEvent(event);
  }
};

TEST_F(SdlJoystick, PluggedInStickFeedsStatesAndUnpluggingLeavesTheRest) {
  SdlInput input;
  EXPECT_FALSE(input.has_joystick());
  EXPECT_EQ(input.Read(), InputStates{0});

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 33, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump(input);
  ASSERT_TRUE(input.has_joystick());
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualAxis(stick, 0, -30000);
  SDL_JoystickSetVirtualAxis(stick, 1, 10000);  // inside the dead zone
  SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick, 32, SDL_PRESSED);  // past the 32 states
  Pump(input);
  EXPECT_EQ(input.Read(), InputLeft | InputButton1);

  input.set_active(false);  // window in the background
  EXPECT_EQ(input.Read(), InputStates{0});
  input.set_active(true);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  Pump(input);
  EXPECT_FALSE(input.has_joystick());
  EXPECT_EQ(input.Read(), InputStates{0});
}

}  // namespace
}  // namespace pakumo
