// Program entry: picks the window or the headless run from the command line.
#include <iostream>

#include "app/options.h"
#include "app/session.h"
#include "frontends/headless/headless_run.h"
#include "frontends/sdl/sdl_run.h"

int main(int argc, char** argv) {
  using namespace pakumo;
  const OptionsResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) {
    std::cerr << "pakumo: " << parsed.error << '\n';
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << HelpText;
    return 0;
  }
  if (o.version) {
    std::cout << Caption << '\n';
    return 0;
  }
  if (o.headless) {
    return RunHeadless(HeadlessOptions{o.replay, o.trace, o.frames, o.frame_ticks});
  }
  WindowOptions window;
  window.fullscreen = o.fullscreen.value_or(true);
  window.scale = o.scale;
  window.record_path = o.record;
  window.replay_path = o.replay;
  return RunWindowed(window);
}
