/*
 * Loads each built-in sound into a chunk once, then plays it on the mixer channel whose number is
 * the voice number the voice list picks. Because voices and channels share one numbering, Play
 * compares the two before it touches a channel. Outside the constructor, SDL_mixer is called only
 * when ready_ is set, while the held flag changes even without sound output.
 */
#include "frontends/sdl/sdl_effects.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "game/assets/assets.h"

namespace pakumo {
namespace {

constexpr int FirstChannels = 16;

}  // namespace

SdlEffects::SdlEffects(const SdlMixer& mixer, bool enabled) {
  if (!mixer.ready() || !enabled) return;
  for (int i = 0; i < SoundCount; ++i) {
    const std::span<const std::uint8_t> bytes = SoundFile(i);
    Mix_Chunk* chunk = nullptr;
    if (!bytes.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      // The 1 hands rw over to the loader, which closes it even when decoding fails.
      if (rw != nullptr) chunk = Mix_LoadWAV_RW(rw, 1);
    }
    if (chunk == nullptr) {
      std::fprintf(stderr, "pakumo: sound %d is damaged (%s); it stays silent\n", i,
                   bytes.empty() ? "no data" : Mix_GetError());
    }
    chunks_[static_cast<std::size_t>(i)] = chunk;
  }
  channels_ = Mix_AllocateChannels(FirstChannels);
  ready_ = true;
}

SdlEffects::~SdlEffects() {
  if (!ready_) return;
  // A sounding channel still reads its chunk, so all are halted before any chunk is freed.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
}

void SdlEffects::Play(int sound) {
  if (!ready_) return;
  const int voice =
      voices_.Pick(sound, [this](int v) { return v < channels_ && Mix_Playing(v) != 0; });
  if (voice < 0) return;
  // More voices than channels: double them, so growth is rare.
  while (voice >= channels_) {
    const int wanted = channels_ * 2;
    channels_ = Mix_AllocateChannels(wanted);
    if (channels_ < wanted) return;
  }
  Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)];
  Mix_HaltChannel(voice);
  if (chunk == nullptr) return;
  Mix_Volume(voice, MIX_MAX_VOLUME);
  Mix_SetPanning(voice, 255, 255);
  // The pause made by Hold covers only channels playing at that moment, so one started later is
  // paused on its own.
  if (Mix_PlayChannel(voice, chunk, 0) >= 0 && held_) Mix_Pause(voice);
}

void SdlEffects::Hold() {
  if (held_) return;
  held_ = true;
  if (ready_) Mix_Pause(-1);
}

void SdlEffects::Release() {
  if (!held_) return;
  held_ = false;
  if (ready_) Mix_Resume(-1);
}

}  // namespace pakumo
