// Saved moments of the player's loop, as a frontend hands them back (a
// libretro frontend's state files, which a player may keep, share or damage).
// The input changes a moment saved at the start (its bytes are XORed in, so
// a zero keeps a byte as it was), at its head (the clock, the tunes, the
// game's state) or at its tail (the input latch, the tick count, pause), and
// the result is sealed with a right header: the digest would refuse almost
// every damaged state, so what is tried is the reader's own checks. A state
// it takes must leave a loop that plays on: twenty ticks run after each,
// with keys held for the first ten.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/clock.h"
#include "app/loop_state.h"
#include "app/player_loop.h"
#include "app/port.h"
#include "app/saved_state.h"
#include "app/settings.h"
#include "game/assets/assets.h"

namespace {

using namespace pakumo;

class NoWindow : public Window {
 public:
  ScreenSize Screen() override { return {1280, 800}; }
  void PlaceWindow(int, int) override {}
  void SetTitle(std::string_view) override {}
  void HideCursor() override {}
  void HideWindow() override {}
  void ShowError(std::string_view) override {}
};

struct Fixture {
  NoWindow window;
  SetClock clock;
  PlayerLoop loop{window, clock, LoadPictureList(), Settings{}};
  SavedState saved{[this](auto& fields) { Visit(fields); }};
  std::vector<std::uint8_t> start;

  Fixture() {
    loop.Start();
    loop.Shown(true);
    start.resize(saved.size());
    saved.Save(start, 0, [this](auto& fields) { Visit(fields); });
  }
  template <typename Fields>
  void Visit(Fields& fields) {
    loop.VisitState(fields);
    fields(clock.now);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture* fixture = new Fixture;  // lives as long as the run
  Fixture& f = *fixture;
  if (size < 2) return 0;
  const bool at_tail = (data[0] & 1) != 0;
  const std::uint8_t held = data[1];
  data += 2;
  size -= 2;
  std::vector<std::uint8_t> bytes = f.start;
  const std::size_t body = bytes.size() - SavedState::HeaderSize;
  const std::size_t length = size < body ? size : body;
  const std::size_t at = SavedState::HeaderSize + (at_tail ? body - length : 0);
  for (std::size_t i = 0; i < length; ++i) bytes[at + i] ^= data[i];
  f.saved.Seal(bytes, 0);

  // Every input starts from the same moment.
  f.saved.Read(f.start, 0, [&f](auto& fields) { f.Visit(fields); });
  f.loop.StateRead();
  if (f.saved.Read(bytes, 0, [&f](auto& fields) { f.Visit(fields); }) != StateRefusal::None)
    return 0;
  f.loop.StateRead();
  for (int tick = 0; tick < 20; ++tick) {
    f.loop.Hold(InputSource::Keyboard, tick < 10 ? held : 0);
    f.clock.now += 50;
    f.loop.Advance();
  }
  return 0;
}
