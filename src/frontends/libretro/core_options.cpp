/*
 * Offers the frontend two settings in the richest form it accepts and reads them back as a
 * CoreOptions. Both lists use the same keys, so reading works alike whichever list was taken.
 * Nothing is kept between calls: each read starts from the defaults and replaces only what comes
 * back usable.
 */
#include "frontends/libretro/core_options.h"

#include <charconv>
#include <string_view>

namespace pakumo {
namespace {

constexpr const char* MusicKey = "pakumo_music";
constexpr const char* VolumeKey = "pakumo_volume";

const retro::CoreOption Options[] = {
    {MusicKey,
     "Music",
     "The title's and the stage's tunes. Turned on again, the music comes back with the next "
     "tune.",
     {{"on", nullptr}, {"off", nullptr}, {nullptr, nullptr}},
     "on"},
    {VolumeKey,
     "Game volume",
     "The game's own volume (effects and music together), under the frontend's volume.",
     {{"100", "100 %"},
      {"90", "90 %"},
      {"80", "80 %"},
      {"70", "70 %"},
      {"60", "60 %"},
      {"50", "50 %"},
      {"40", "40 %"},
      {"30", "30 %"},
      {"20", "20 %"},
      {"10", "10 %"},
      {"0", "0 % (silent)"},
      {nullptr, nullptr}},
     "100"},
    {nullptr, nullptr, nullptr, {{nullptr, nullptr}}, nullptr},
};

// The plain list for a frontend that knows no option descriptions: the
// default first.
const retro::Variable Variables[] = {
    {MusicKey, "Music; on|off"},
    {VolumeKey, "Game volume; 100|90|80|70|60|50|40|30|20|10|0"},
    {nullptr, nullptr},
};

const char* Value(const Frontend& frontend, const char* key) {
  retro::Variable variable{key, nullptr};
  // A refused call gives null, and an accepted one may still leave the value null, so callers test
  // the pointer.
  return frontend.Ask(retro::GetVariable, &variable) ? variable.value : nullptr;
}

}  // namespace

void OfferOptions(const Frontend& frontend) {
  unsigned version = 0;
  // A frontend that refuses the question counts as version 0 and gets the plain list, as does one
  // that refuses the described options below.
  if (!frontend.Ask(retro::GetCoreOptionsVersion, &version)) version = 0;
  if (version >= 1 && frontend.Ask(retro::SetCoreOptions, const_cast<retro::CoreOption*>(Options)))
    return;
  frontend.Ask(retro::SetVariables, const_cast<retro::Variable*>(Variables));
}

CoreOptions ReadOptions(const Frontend& frontend) {
  CoreOptions options;
  if (const char* music = Value(frontend, MusicKey)) {
    const std::string_view value(music);
    if (value == "off") options.music = false;
  }
  if (const char* volume = Value(frontend, VolumeKey)) {
    const std::string_view value(volume);
    int percent = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
    // The whole text must be a multiple of 10 from 0 to 100: "70" is taken, while "75", "70x" and
    // "110" leave the default. Core::UseOptions steps the loop's volume until it equals this one,
    // so a value the steps never land on would keep it looping.
    if (error == std::errc{} && end == value.data() + value.size() && percent >= 0 &&
        percent <= 100 && percent % 10 == 0)
      options.volume = percent;
  }
  return options;
}

bool OptionsChanged(const Frontend& frontend) {
  bool changed = false;
  return frontend.Ask(retro::GetVariableUpdate, &changed) && changed;
}

}  // namespace pakumo
