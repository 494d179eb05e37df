// Feeds arbitrary text to the settings reader. Every input must end in
// settings the game can use (scale 0 to 8, scaling fill or whole, volume 0
// to 100 in steps of 10, key names of printable ASCII bound on lines of the
// input) and warnings of one printable line each, one a line at most; and
// what the game would write from those settings must read back as the same
// settings, with no warning.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "settings_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

constexpr const char* FileName = "fuzz.conf";

bool IsPrintable(char c) { return c >= 32 && c < 127; }

void CheckKeyName(const std::string& name, int line, int lines) {
  if (name.empty()) Fail("empty key name", std::to_string(line));
  for (const char c : name)
    if (!IsPrintable(c)) Fail("key name not printable", std::to_string(line));
  if (name.front() == ' ' || name.back() == ' ') Fail("key name not trimmed", name);
  if (line < 1 || line > lines) Fail("key bound on a line that is not there", std::to_string(line));
}

void CheckWarning(const std::string& warning, int lines) {
  if (warning.rfind("pakumo: ", 0) != 0) Fail("warning without \"pakumo: \"", warning);
  for (const char c : warning)
    if (!IsPrintable(c)) Fail("warning is not one printable line", warning);
  const std::string prefix = std::string("pakumo: ") + FileName + ":";
  if (warning.rfind(prefix, 0) != 0) Fail("warning does not name the file", warning);
  std::size_t pos = prefix.size();
  long line = 0;
  const std::size_t digits = pos;
  while (pos < warning.size() && warning[pos] >= '0' && warning[pos] <= '9' && pos - digits < 10)
    line = line * 10 + (warning[pos++] - '0');
  if (pos == digits || line < 1 || line > lines)
    Fail("warning names no line of the input", warning);
  if (warning.compare(pos, 2, ": ") != 0 || warning.size() <= pos + 2)
    Fail("warning says nothing", warning);
  if (warning.size() > 200) Fail("warning too long", std::to_string(warning.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pakumo::SettingsRead read = pakumo::ParseSettingsText(text, FileName);

  int lines = 0;
  for (std::size_t pos = 0; pos < text.size(); ++lines) {
    const std::size_t end = text.find('\n', pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
  }

  const pakumo::Settings& s = read.settings;
  if (s.scale < 0 || s.scale > 8) Fail("scale out of range", std::to_string(s.scale));
  if (s.scaling != pakumo::Scaling::Fill && s.scaling != pakumo::Scaling::Whole)
    Fail("scaling neither fill nor whole", std::to_string(static_cast<int>(s.scaling)));
  if (s.volume < 0 || s.volume > 100 || s.volume % 10 != 0)
    Fail("volume out of range", std::to_string(s.volume));
  // An input keeps its default keys, or has only keys of its lines, in order.
  const pakumo::KeyNames defaults = pakumo::DefaultKeyNames();
  for (std::size_t bit = 0; bit < s.keys.size(); ++bit) {
    if (s.keys[bit] == defaults[bit]) continue;
    if (s.keys[bit].empty()) Fail("input left without keys", std::to_string(bit));
    int previous = 0;
    for (const pakumo::KeyName& key : s.keys[bit]) {
      CheckKeyName(key.name, key.line, lines);
      if (key.line <= previous) Fail("keys out of line order", std::to_string(key.line));
      previous = key.line;
    }
  }
  if (read.warnings.size() > static_cast<std::size_t>(lines))
    Fail("more warnings than lines", std::to_string(read.warnings.size()));
  for (const std::string& warning : read.warnings) CheckWarning(warning, lines);

  // What the game writes at quit reads back as the same settings, and fits
  // under the size limit of the file the game reads (64 KiB), however large
  // the file it read (the target runs with inputs past that limit).
  const std::string written = SettingsText(s);
  if (written.size() > 64 * 1024)
    Fail("written settings over the reader's limit", std::to_string(written.size()));
  const pakumo::SettingsRead again = pakumo::ParseSettingsText(written, FileName);
  // A key the player bound to several inputs is told again each time the
  // file is read: that is the player's choice, kept as it stands. Any
  // other warning means the game wrote what it refuses.
  for (const std::string& warning : again.warnings)
    if (warning.find(" is bound to ") == std::string::npos)
      Fail("written settings read back with a warning", warning);
  if (!pakumo::SameSettings(again.settings, s))
    Fail("written settings read back differently", SettingsText(again.settings));
  return 0;
}
