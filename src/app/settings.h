// What the player keeps from one run to the next, in a small text file:
// full-screen or window, the window's scale, how the picture is scaled, the
// master volume, mute, and the keys of each input. Read at start (the
// command line wins over it), written when the game quits.
//
//   # pakumo settings
//   fullscreen = yes
//   scale = 2
//   scaling = fill
//   volume = 80
//   mute = no
//   key.eat = Z
//   key.eat = Keypad 1
//
// A key line binds one SDL key name to an input (up, down, left, right, eat,
// dash, button3 .. button32); an input named on any key line keeps only the
// keys its lines give. A bad line is told in one line on standard error,
// naming the file and the line, and leaves that setting at its default.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/picture_area.h"
#include "engine/input_states.h"

namespace pakumo {

// A key bound to an input, by its SDL key name, and the file line that bound
// it (0 for a default binding), so the SDL frontend can say which line names
// a key it doesn't know.
struct KeyName {
  std::string name;
  int line = 0;
  bool operator==(const KeyName&) const = default;
};

using KeyNames = std::array<std::vector<KeyName>, InputStateCount>;

// The keys each input has by default (app/input_bindings.h).
KeyNames DefaultKeyNames();

struct Settings {
  bool fullscreen = true;
  int scale = 0;                    // the window's scale, 1 to 8; 0 picks the largest that fits
  Scaling scaling = Scaling::Fill;  // the picture filling the screen, or whole multiples
  int volume = 100;                 // the master volume in per cent, 0 to 100 in steps of 10
  bool muted = false;
  KeyNames keys = DefaultKeyNames();
  bool operator==(const Settings&) const = default;
};

// The same settings whichever file lines their keys came from, as a file
// written from one reads back: so the frontend can tell whether anything
// changed since start, and leave an unchanged file (and the player's
// comments in it) alone. Only the inputs the game plays with count.
bool SameSettings(const Settings& a, const Settings& b);
// The same keys for each input the game plays with, in the same order,
// whatever lines named them.
bool SameKeyNames(const KeyNames& a, const KeyNames& b);

struct SettingsRead {
  Settings settings;
  // One line each, ready to print: "pakumo: FILE:LINE: WHAT".
  std::vector<std::string> warnings;
};

// The settings a text holds; `file_name` names it in the warnings, which
// come in the order of the lines they name.
SettingsRead ParseSettingsText(std::string_view text, const std::string& file_name);

// Puts warnings about the file's lines ("pakumo: FILE:LINE: WHAT") in the
// order of the lines, those naming no line first; warnings about one line
// stay in the order they came in.
void PutInLineOrder(std::vector<std::string>& warnings, const std::string& file_name);

// The settings in a file. A missing file is no warning (the defaults); an
// unreadable or oversized one is one warning.
SettingsRead ReadSettingsFile(const std::string& path);

// The text WriteSettingsFile writes: every setting, and the keys of every
// input the game plays with (up, left, right, eat, dash).
std::string SettingsText(const Settings& settings);

// Writes the file as a whole or not at all (a temporary file renamed over
// it), making its folder if needed. False, with one line on standard error
// naming the file and the reason, when it can't be written.
bool WriteSettingsFile(const std::string& path, const Settings& settings);

// $XDG_CONFIG_HOME/pakumo/pakumo.conf, or ~/.config/pakumo/pakumo.conf when
// XDG_CONFIG_HOME is unset, empty or not an absolute path; empty when there
// is no home either (HOME unset, empty or not an absolute path).
std::string SettingsPath();

}  // namespace pakumo
