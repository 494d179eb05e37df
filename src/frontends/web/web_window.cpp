/*
 * Hands the title and error text to the page's script, doing nothing while window.pakumoPage is
 * missing.
 */
#include "frontends/web/web_window.h"

#include <emscripten.h>

#include <string>

EM_JS(void, pakumo_js_title, (const char* title), {
  if (window.pakumoPage) window.pakumoPage.setTitle(UTF8ToString(title));
});
EM_JS(void, pakumo_js_error, (const char* message), {
  if (window.pakumoPage) window.pakumoPage.showError(UTF8ToString(message));
});

namespace pakumo {

void WebWindow::SetTitle(std::string_view title) {
  // Copied to get the closing NUL that UTF8ToString looks for and a string_view may lack.
  const std::string text(title);
  pakumo_js_title(text.c_str());
}

void WebWindow::ShowError(std::string_view message) {
  const std::string text(message);
  pakumo_js_error(text.c_str());
}

}  // namespace pakumo
