// The synthesiser for the tunes: one FluidSynth instance for the whole run,
// playing one Standard MIDI File at a time into SDL_mixer's music stream.
//
// A General MIDI font holds some two hundred instruments and a tune uses a
// handful, so the synthesiser is handed small fonts cut from the big one,
// holding just the instruments each tune plays: the same sound for a
// fraction of the memory and loading time. A font that can't be cut (not a
// SoundFont 2 file, or damaged) is loaded whole instead.
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/soundfont/sound_font.h"

namespace pakumo {

class TuneSynth {
 public:
  // Needs the mixer open. The synthesiser is made and the fonts' tables are
  // read on a thread of their own, so that the game's start-up does not
  // wait for them; the first call that needs them does.
  TuneSynth();
  ~TuneSynth();
  TuneSynth(const TuneSynth&) = delete;
  TuneSynth& operator=(const TuneSynth&) = delete;

  // False when there is no synthesiser or no font: the tunes stay silent.
  bool ready();

  // Makes `midi` the tune, stopped at its start, with the instruments of
  // `presets` loaded. False (and a line on stderr) when it can't be played.
  bool Load(std::vector<std::uint8_t> midi, std::span<const PresetId> presets);
  void Start();                         // plays the tune from its beginning
  void Pause();                         // holds it where it is, as a stopped sequencer does
  void Resume();                        // goes on from where it was held
  void Halt();                          // stops it and silences every note
  bool sounding();                      // started or resumed, and not paused or halted since
  bool HasInstrument(PresetId preset);  // in one of the fonts loaded so far

  // Fills `stream` (the mixer's format) with the next `length` bytes of the
  // tune, or silence; the mixer calls this on its own thread.
  void Render(Uint8* stream, int length);

 private:
  struct Font {
    std::string path;
    SoundFontIndex index;
    bool loaded_whole = false;
  };

  static void Mix(void* self, Uint8* stream, int length);
  void MakeSynth(int rate);
  void WaitForStartUp();
  void LoadInstruments(std::span<const PresetId> presets);

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int channels_ = 2;  // of the mixer's output

  std::vector<Font> fonts_;         // in the order they are searched
  std::thread start_up_;            // makes the synthesiser, reads the fonts' tables
  std::set<PresetId> instruments_;  // asked for so far, found or not

  // Held by the mixer's thread while it renders, and by every change of the
  // player, so that a tune never changes in the middle of a block.
  std::mutex mutex_;
  fluid_player_t* player_ = nullptr;
  std::vector<std::uint8_t> midi_;
  bool sounding_ = false;              // rendering; false while paused or halted
  std::vector<std::int16_t> scratch_;  // stereo frames for other channel counts
};

}  // namespace pakumo
