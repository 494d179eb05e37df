// Sound through SDL2_mixer: the mixer itself, with the finished mix's volume
// and limiter (engine/mix_finisher.h) hooked into it, the effects' voices (one
// mixer channel each) and the MIDI player for the tunes.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/mix_finisher.h"
#include "engine/voice_list.h"
#include "frontends/sdl/tune_synth.h"
#include "game/core/catalogue.h"

namespace pakumo {

// Opens the audio device and the mixer for the lifetime of the object, unless
// told to play silently. When opening fails, one line goes to stderr and
// ready() stays false.
class SdlMixer {
 public:
  explicit SdlMixer(bool open_audio = true);
  ~SdlMixer();
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;
  bool ready() const { return ready_; }

  // The master volume (0 to 100) and mute, applied to the whole mix, effects
  // and tune together, with a short glide; kept while no audio is open.
  void SetVolume(int percent);
  void SetMuted(bool muted);
  int volume() const { return volume_; }
  bool muted() const { return muted_; }

 private:
  static void Finish(void* finisher, Uint8* stream, int length);
  void ApplyGain();

  bool ready_ = false;
  int volume_ = 100;
  bool muted_ = false;
  std::optional<MixFinisher> finisher_;
};

// The seven sounds loaded from the copies built into the program. A voice is
// a mixer channel; channels are added as the voice list makes voices. When
// not enabled (the player turned the effects off), nothing is loaded and
// every play is silent.
class SdlSounds {
 public:
  explicit SdlSounds(const SdlMixer& mixer, bool enabled = true);
  ~SdlSounds();
  SdlSounds(const SdlSounds&) = delete;
  SdlSounds& operator=(const SdlSounds&) = delete;

  // From its beginning, centred, at full volume, overlapping the copies
  // still sounding. Silent without sound output.
  void Play(int sound);
  int VoiceCount(int sound) const { return voices_.VoiceCount(sound); }

  // The pause screen's hold: every voice falls silent where it is, and
  // Release lets each go on from there. A sound played while held waits for
  // the release too. Repeating either does nothing more.
  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  bool ready_ = false;
  bool held_ = false;
  std::array<Mix_Chunk*, SoundCount> chunks_{};
  VoiceList voices_{SoundCount};
  int channels_ = 0;  // mixer channels allocated so far
};

// One tune at a time through the MIDI synthesiser. The play's end is told by
// the game's clock (Poll, between ticks); completion notices are posted as
// events, and HandleEvent picks them out of the queue. When not enabled (the
// player turned the music off), no synthesiser is made and no tune opens.
class SdlTunes {
 public:
  explicit SdlTunes(const SdlMixer& mixer, bool enabled = true);
  ~SdlTunes();
  SdlTunes(const SdlTunes&) = delete;
  SdlTunes& operator=(const SdlTunes&) = delete;

  // As the port's tune calls: false when the file can't be played.
  bool Open(const char* path);
  // Plays from the current position, rewinding first when at the end.
  void Play(bool want_notice);
  void Stop();
  void Close();

  // The pause screen's hold: the tune falls silent where it is and its end
  // clock stops, without a notice; Release goes on from there. The game's
  // own calls still work while held (a play it starts waits for the
  // release; one it stops or closes stays so). Both are harmless when
  // nothing plays, and repeating either does nothing more.
  void Hold();
  void Release();
  bool held() const { return held_; }

  // The user event type the device posts; 0 if none could be registered.
  static std::uint32_t EventType();
  // True when `event` is a completion notice the player must hear about.
  bool HandleEvent(const SDL_Event& event);
  // Ends a play that has reached the tune's length; call between ticks.
  void Poll();
  // Milliseconds until the playing tune reaches its end; UINT32_MAX when
  // nothing is playing or the tune is held.
  std::uint32_t MsUntilEnd() const;

  bool playing() const { return state_ == State::Playing; }
  // True while the synthesiser is playing the tune out loud.
  bool sounding() { return synth_ && synth_->sounding(); }

 private:
  enum class State { Closed, Opened, Playing, Paused, AtEnd };
  void PostNotice();
  // Milliseconds of the current play so far, by the game's clock.
  std::uint32_t Played() const;

  std::optional<TuneSynth> synth_;
  State state_ = State::Closed;
  bool want_notice_ = false;
  bool held_ = false;
  // SDL_GetTicks() when the play began, moved on by every pause and hold.
  std::uint32_t play_started_ = 0;
  std::uint32_t stopped_at_ = 0;  // when the clock stopped: a game's stop or a hold
  std::uint32_t length_ms_ = 0;   // the open tune's length
};

}  // namespace pakumo
