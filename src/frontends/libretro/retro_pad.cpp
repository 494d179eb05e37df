/*
 * Maps the RetroPad to the game's inputs through one table, which serves both the reading of the
 * pad and the names the frontend shows for its buttons. The left stick is handled apart from the
 * table, and its inputs are joined to the buttons'.
 */
#include "frontends/libretro/retro_pad.h"

#include <array>

#include "app/input_bindings.h"

namespace pakumo {
namespace {

constexpr std::array<PadPlace, 8> Places{{
    {retro::JoypadUp, PadButton::Up, "Jump"},
    {retro::JoypadDown, PadButton::Down, nullptr},  // the game reads no down
    {retro::JoypadLeft, PadButton::Left, "Walk left"},
    {retro::JoypadRight, PadButton::Right, "Walk right"},
    {retro::JoypadB, PadButton::A, "Eat (open the mouth)"},
    {retro::JoypadA, PadButton::B, "Dash"},
    {retro::JoypadStart, PadButton::Start, "Pause"},
    {retro::JoypadSelect, PadButton::Back, "Quit (while paused)"},
}};

// Seven of the eight places have a description; with two stick entries and the closing null one
// that makes ten, which is Places.size() + 2. An eleventh entry would run past the array and fail
// to compile.
constexpr std::array<retro::InputDescriptor, Places.size() + 2> Descriptors = [] {
  std::array<retro::InputDescriptor, Places.size() + 2> d{};
  std::size_t i = 0;
  for (const PadPlace& p : Places)
    if (p.description != nullptr) d[i++] = {0, retro::DeviceJoypad, 0, p.id, p.description};
  d[i++] = {0, retro::DeviceAnalog, retro::AnalogLeftStick, retro::AnalogX, "Walk"};
  d[i++] = {0, retro::DeviceAnalog, retro::AnalogLeftStick, retro::AnalogY, "Jump (up)"};
  d[i] = {0, 0, 0, 0, nullptr};
  return d;
}();

}  // namespace

std::span<const PadPlace> PadPlaces() { return Places; }

std::span<const retro::InputDescriptor> PadDescriptors() { return Descriptors; }

PadReading ReadPad(retro::InputState state) {
  PadReading pad;
  for (const PadPlace& p : Places) {
    if (state(0, retro::DeviceJoypad, 0, p.id) == 0) continue;
    pad.held |= PadButtonInput(p.place);
    if (p.place == PadButton::Start) pad.start = true;
    if (p.place == PadButton::Back) pad.select = true;
  }
  // -32768 and 32767 are the ends of a signed 16-bit value, the type the callback returns.
  auto axis = [&state](unsigned id) {
    return AxisValue(state(0, retro::DeviceAnalog, retro::AnalogLeftStick, id), -32768, 32767);
  };
  pad.held |= AxisStates(axis(retro::AnalogX), axis(retro::AnalogY));
  return pad;
}

}  // namespace pakumo
