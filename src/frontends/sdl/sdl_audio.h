// Sound through SDL2_mixer: the mixer itself, the effects' voices (one mixer
// channel each) and the MIDI player for the tunes.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/catalogue.h"
#include "engine/media_player.h"
#include "frontends/sdl/tune_synth.h"
#include "engine/wave_list.h"

namespace pakumo {

// Opens the audio device and the mixer for the lifetime of the object. When
// that fails, one line goes to stderr and ready() stays false.
class SdlMixer {
 public:
  SdlMixer();
  ~SdlMixer();
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

// The seven sounds loaded from the copies built into the program; a voice is
// a mixer channel, and channels are added as voices are made.
class SdlVoiceDevice : public VoiceDevice {
 public:
  explicit SdlVoiceDevice(const SdlMixer& mixer);
  ~SdlVoiceDevice() override;
  SdlVoiceDevice(const SdlVoiceDevice&) = delete;
  SdlVoiceDevice& operator=(const SdlVoiceDevice&) = delete;

  bool ready() const override { return ready_; }
  int CreateVoice(int item) override;
  bool IsSounding(int voice) const override;
  void Restart(int voice) override;

 private:
  bool ready_ = false;
  std::array<Mix_Chunk*, SoundCount> chunks_{};
  std::vector<int> voice_items_;  // the item each channel holds
  int allocated_ = 0;             // mixer channels allocated so far
};

// One tune at a time through the MIDI synthesiser. The play's end is told by
// the game's clock (Poll, between ticks); completion notices are posted as
// events, and HandleEvent picks them out of the queue.
class SdlMidiDevice : public MidiDevice {
 public:
  explicit SdlMidiDevice(const SdlMixer& mixer);
  ~SdlMidiDevice() override;
  SdlMidiDevice(const SdlMidiDevice&) = delete;
  SdlMidiDevice& operator=(const SdlMidiDevice&) = delete;

  bool Open(const std::string& path) override;
  void Play(bool want_notice) override;
  void Stop() override;
  void Close() override;

  // The user event type the device posts; 0 if none could be registered.
  static std::uint32_t EventType();
  // True when `event` is a completion notice the player must hear about.
  bool HandleEvent(const SDL_Event& event);
  // Ends a play that has reached the tune's length; call between ticks.
  void Poll();
  // Milliseconds until the playing tune reaches its end; UINT32_MAX when
  // nothing is playing.
  std::uint32_t MsUntilEnd() const;

  bool playing() const { return state_ == State::Playing; }
  // True while the synthesiser is playing the tune out loud.
  bool sounding() { return synth_ && synth_->sounding(); }

 private:
  enum class State { Closed, Opened, Playing, Paused, AtEnd };
  void PostNotice();

  std::optional<TuneSynth> synth_;
  State state_ = State::Closed;
  bool want_notice_ = false;
  std::uint32_t play_started_ = 0;  // SDL_GetTicks() when the play began, less pauses
  std::uint32_t paused_at_ = 0;
  std::uint32_t length_ms_ = 0;     // the open tune's length
};

}  // namespace pakumo
