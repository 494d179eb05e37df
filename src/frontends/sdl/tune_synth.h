// The synthesiser for the tunes: one FluidSynth instance for the whole run,
// playing one Standard MIDI File at a time into SDL_mixer's music stream.
//
// A General MIDI font holds some two hundred instruments and a tune uses a
// handful, so the synthesiser is handed small fonts cut from the big one,
// holding just the instruments each tune plays: the same sound for a
// fraction of the memory and loading time. A font that can't be cut (not a
// SoundFont 2 file, or damaged) is loaded whole instead. FluidSynth's own
// dynamic sample loading also reads only the samples of the instruments
// played, but keeps the tables of the whole font (6 MB more with TimGM6mb),
// and before FluidSynth 2.4.4 it lets a note that ends play on into the next
// sample of a font like TimGM6mb, whose samples are not followed by silence
// (docs/performance.md).
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/soundfont/sound_font.h"

namespace pakumo {

// Where Debian puts General MIDI fonts, in the order they are tried: the
// font the system names as its default (the default-GM alternative, as a
// SoundFont 2 or 3) first, then TimGM6mb, then FluidR3.
inline constexpr std::array<const char*, 5> DebianSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/FluidR3_GM.sf3"};

// The fonts to play the tunes with: those the player names in `from_player`
// (SDL_SOUNDFONTS, separated by ':') when it is set and not empty, else the
// first readable one of DebianSoundFonts, looked for under `root` ("" for
// the system itself); none when there is none.
std::vector<std::string> ChooseFonts(const char* from_player, std::string_view root = {});

// The synthesiser's master gain. FluidSynth's own default (0.2) leaves a tune
// far too quiet; at 1.0 a tune alone came within a few dB of full scale.
inline constexpr double TuneGain = 0.5;

// How long the game waits for the synthesiser and the fonts' tables.
inline constexpr int StartUpLimitMs = 3000;

// The largest font file taken: General MIDI fonts are tens of megabytes,
// the largest a few hundred.
inline constexpr std::uint64_t MaxFontBytes = 512u << 20;

class TuneSynth {
 public:
  // Needs the mixer open. The synthesiser is made and the fonts' tables are
  // read on a thread of their own, so that the game's start-up does not
  // wait for them; the first call that needs them does, until StartUpLimitMs
  // after the start at most. A start-up that takes longer (a font on a disk
  // that doesn't answer) is given up with one line, and the tunes stay
  // silent; a quit asked for while the game waits gives it up at once.
  TuneSynth();
  ~TuneSynth();
  TuneSynth(const TuneSynth&) = delete;
  TuneSynth& operator=(const TuneSynth&) = delete;

  // False when there is no synthesiser or no font: the tunes stay silent.
  bool ready();

  // Makes `midi` the tune, stopped at its start, with the instruments of
  // `presets` loaded. False (and a line on stderr) when it can't be played.
  bool Load(std::vector<std::uint8_t> midi, std::span<const PresetId> presets);
  // Plays the tune from its beginning; when not `sounding`, it is ready at
  // its beginning but held, as if paused, until Resume.
  void Start(bool sounding = true);
  // Holds it where it is, as a stopped sequencer does, fading out over 10 ms
  // so that it does not click.
  void Pause();
  void Resume();                        // goes on from where it was held, fading in
  void Halt();                          // stops it and silences every note
  bool sounding();                      // started or resumed, and not paused or halted since
  bool HasInstrument(PresetId preset);  // in one of the fonts loaded so far

  // Fills `stream` (the mixer's format: 32-bit float or 16-bit samples) with
  // the next `length` bytes of the tune, or silence; the mixer calls this on
  // its own thread.
  void Render(Uint8* stream, int length);

 private:
  struct Font {
    std::string path;
    SoundFontIndex index;
    std::string refused;  // why the file wasn't opened at all (a pipe, too large)
    bool loaded_whole = false;
  };
  // What the start-up thread makes, handed over when it is done. A start-up
  // given up keeps this to itself and frees what it made.
  struct StartUp;

  static void Mix(void* self, Uint8* stream, int length);
  // Writes `frames` stereo frames of `from` to `out` in the mixer's format
  // and channels; returns where the next frame goes.
  Uint8* Put(Uint8* out, const float* from, int frames) const;
  // Waits for the start-up until its time is up, or not at all when
  // `give_up_now`, and takes over what it made.
  void WaitForStartUp(bool give_up_now = false);
  void LoadInstruments(std::span<const PresetId> presets);

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int channels_ = 2;              // of the mixer's output
  Uint16 format_ = AUDIO_F32SYS;  // of the mixer's output
  int fade_frames_ = 220;         // 10 ms at the mixer's rate

  std::vector<Font> fonts_;              // in the order they are searched
  std::shared_ptr<StartUp> start_up_;    // while the start-up thread is under way
  std::uint32_t start_up_deadline_ = 0;  // SDL_GetTicks() when it is given up
  std::set<PresetId> instruments_;       // asked for so far, found or not

  // Held by the mixer's thread while it renders, and by every change of the
  // player, so that a tune never changes in the middle of a block.
  std::mutex mutex_;
  fluid_player_t* player_ = nullptr;
  std::vector<std::uint8_t> midi_;
  bool sounding_ = false;       // rendering; false while paused or halted
  int fading_in_ = 0;           // frames of the fade-in still to come
  int fading_out_ = 0;          // frames of the fade-out still to come after a pause
  std::vector<float> scratch_;  // stereo frames as rendered
};

}  // namespace pakumo
