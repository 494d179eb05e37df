// What a player's frontend plays the game's sound on: the effects, one tune
// at a time and the master volume. It only makes the sound; when a tune
// starts, holds, goes on and ends, and when every sound holds, is decided
// once for every frontend by the player's loop (player_loop.h) and the tune
// clock (tune_clock.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/midi_file.h"

namespace pakumo {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // An effect from its start, overlapping the copies still sounding. While
  // the effects are held it waits, silent, for the release.
  virtual void PlayEffect(int sound) = 0;
  // Every effect falls silent where it is; released, each goes on from there.
  virtual void HoldEffects(bool held) = 0;
  // The master volume's gain over the whole mix: 0 is silent, 1 full.
  virtual void SetGain(float gain) = 0;

  // Whether tunes can sound at all: false with no sound output, no
  // synthesiser, or the music turned off. The tune files are not even read
  // then.
  virtual bool PlaysTunes() = 0;
  // A tune the device carries built in, for a frontend with no files beside
  // it whose tunes were rendered when it was built: the bytes of the tune
  // file at `path`, and what they hold when the device has read them
  // already (then opening the tune reads and allocates nothing). No bytes,
  // as here: the file is read.
  struct BuiltIn {
    std::span<const std::uint8_t> midi;
    const MidiFileInfo* info = nullptr;
  };
  virtual BuiltIn BuiltInTune(std::string_view path) {
    static_cast<void>(path);
    return {};
  }
  // Takes the tune file at `path` (its bytes read and checked, `info` what
  // they hold) as the tune, silent at its start; false, having said why in
  // one line, when it can't be played.
  virtual bool LoadTune(std::string_view path, std::span<const std::uint8_t> midi,
                        const MidiFileInfo& info) = 0;
  virtual void StartTune() = 0;                      // sounds from its start
  virtual void PauseTune() = 0;                      // falls silent where it is
  virtual void ResumeTune(std::uint32_t at_ms) = 0;  // goes on, at_ms into it
  virtual void HaltTune() = 0;                       // stops, every note silenced
};

}  // namespace pakumo
