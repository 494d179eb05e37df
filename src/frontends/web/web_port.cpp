/*
 * Passes titles, error texts and sounds to the page's script; each call does nothing while
 * window.pakumoPage is missing. PlaySound sends only an index, the same one GiveSounds sends along
 * with that sound's file bytes.
 */
#include "frontends/web/web_port.h"

#include <emscripten.h>

#include <cstdio>
#include <span>
#include <string>

#include "game/assets/assets.h"
#include "game/core/catalogue.h"

EM_JS(void, pakumo_js_title, (const char* title), {
  if (window.pakumoPage) window.pakumoPage.setTitle(UTF8ToString(title));
});
EM_JS(void, pakumo_js_error, (const char* message), {
  if (window.pakumoPage) window.pakumoPage.showError(UTF8ToString(message));
});
EM_JS(void, pakumo_js_play_sound, (int sound), {
  if (window.pakumoPage) window.pakumoPage.playSound(sound);
});
EM_JS(void, pakumo_js_sound_data, (int sound, const void* bytes, int length), {
  if (window.pakumoPage) window.pakumoPage.soundData(sound, HEAPU8.slice(bytes, bytes + length));
});

namespace pakumo {

void WebPort::SetTitle(std::string_view title) { SetPageTitle(title); }

void WebPort::SetPageTitle(std::string_view title) {
  // A string_view need not end in a NUL, and UTF8ToString reads up to one, hence the copy.
  const std::string text(title);
  pakumo_js_title(text.c_str());
}

void WebPort::ShowError(std::string_view message) {
  const std::string text(message);
  pakumo_js_error(text.c_str());
}

void WebPort::PlaySound(int sound) {
  if (audible_) pakumo_js_play_sound(sound);
}

void WebPort::GiveSounds() {
  if (!audible_) return;
  for (int i = 0; i < SoundCount; ++i) {
    const std::span<const std::uint8_t> bytes = SoundFile(i);
    // The script's slice copies the bytes during the call, so the page keeps no pointer into
    // program memory.
    pakumo_js_sound_data(i, bytes.data(), static_cast<int>(bytes.size()));
  }
}

}  // namespace pakumo
