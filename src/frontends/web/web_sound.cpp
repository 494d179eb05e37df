#include "frontends/web/web_sound.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "engine/text_escape.h"
#include "game/assets/assets.h"
#include "game/core/catalogue.h"

EM_JS(void, pakumo_js_sound_data, (int sound, const void* bytes, int length), {
  window.pakumoPage.sound.effectData(sound, HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, pakumo_js_play_sound, (int sound), { window.pakumoPage.sound.playEffect(sound); });
EM_JS(void, pakumo_js_hold_effects, (int held), { window.pakumoPage.sound.holdEffects(!!held); });
EM_JS(void, pakumo_js_gain, (double gain), { window.pakumoPage.sound.setGain(gain); });
EM_JS(void, pakumo_js_tune_start, (int tune, double at_ms), {
  window.pakumoPage.sound.tuneStart(tune, at_ms);
});
EM_JS(void, pakumo_js_tune_stop, (), { window.pakumoPage.sound.tuneStop(); });

namespace pakumo {

WebSound::WebSound() {
  for (int i = 0; i < SoundCount; ++i) {
    const std::span<const std::uint8_t> bytes = SoundFile(i);
    pakumo_js_sound_data(i, bytes.data(), static_cast<int>(bytes.size()));
  }
}

void WebSound::PlayEffect(int sound) { pakumo_js_play_sound(sound); }

void WebSound::HoldEffects(bool held) { pakumo_js_hold_effects(held ? 1 : 0); }

void WebSound::SetGain(float gain) { pakumo_js_gain(gain); }

bool WebSound::LoadTune(std::string_view path, std::span<const std::uint8_t>,
                        const MidiFileInfo&) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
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
