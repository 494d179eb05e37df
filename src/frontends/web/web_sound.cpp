/*
 * Turns the game's sound calls into calls on the page's player, so window.pakumoPage and its sound
 * object must be in place first. An effect is decoded here and handed over once as samples, after
 * which playing it takes only its number. For tunes, LoadTune keeps the chosen number in tune_,
 * and each start or resume sends it with a position in milliseconds.
 */
#include "frontends/web/web_sound.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "engine/text_escape.h"
#include "engine/wave_file.h"
#include "game/core/catalogue.h"

// The effect's samples, channel after channel, copied out of the program's memory.
EM_JS(void, pakumo_js_effect, (int sound, const float* samples, int channels, int frames, int rate),
      {
        window.pakumoPage.sound.effect(
            sound, HEAPF32.slice(samples >> 2, (samples >> 2) + channels * frames), channels,
            frames, rate);
      });
EM_JS(void, pakumo_js_play_sound, (int sound), { window.pakumoPage.sound.playEffect(sound); });
EM_JS(void, pakumo_js_hold_effects, (int held), { window.pakumoPage.sound.holdEffects(!!held); });
EM_JS(void, pakumo_js_gain, (double gain), { window.pakumoPage.sound.setGain(gain); });
EM_JS(void, pakumo_js_tune_start, (int tune, double at_ms),
      { window.pakumoPage.sound.tuneStart(tune, at_ms); });
EM_JS(void, pakumo_js_tune_stop, (), { window.pakumoPage.sound.tuneStop(); });

namespace pakumo {

// The page is handed the samples, not the files: a browser's own decoder
// is not the same in every engine (one reads an 8-bit sound of odd length
// as nothing at all).
void WebSound::TakeEffectFile(int sound, std::span<const std::uint8_t> bytes) {
  if (sound < 0 || sound >= SoundCount) return;
  const WaveSamples wave = ReadWaveSamples(bytes);
  // A file that can't be read and one with no frames end alike: a line on stderr, and nothing
  // handed to the page.
  if (!wave.ok() || wave.frames == 0) {
    std::fprintf(stderr, "pakumo: sound %d is damaged (%s); it stays silent\n", sound,
                 wave.ok() ? "no samples" : wave.error.c_str());
    return;
  }
  // The script copies the samples before this returns, so `wave` may die here. It divides the
  // address by 4 to index floats: byte 4096 is HEAPF32[1024].
  pakumo_js_effect(sound, wave.samples.data(), wave.channels, static_cast<int>(wave.frames),
                   wave.rate);
}

void WebSound::PlayEffect(int sound) { pakumo_js_play_sound(sound); }

void WebSound::HoldEffects(bool held) { pakumo_js_hold_effects(held ? 1 : 0); }

void WebSound::SetGain(float gain) { pakumo_js_gain(gain); }

bool WebSound::LoadTune(std::string_view path, std::span<const std::uint8_t>, const MidiFileInfo&) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the name after the last slash counts: "data/pakumo_game.mid" gives 1. An unknown name
  // leaves -1, replacing an earlier tune's number.
  tune_ = name == "pakumo_title.mid" ? 0 : name == "pakumo_game.mid" ? 1 : -1;
  if (tune_ < 0) {
    std::fprintf(stderr, "pakumo: tune %s is none of the page's; playing without music\n",
                 PrintablePath(path).c_str());
    return false;
  }
  return true;
}

void WebSound::PauseTune() { pakumo_js_tune_stop(); }

void WebSound::ResumeTune(std::uint32_t at_ms) { pakumo_js_tune_start(tune_, at_ms); }

}  // namespace pakumo
