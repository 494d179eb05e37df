#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/atomic_file.h"
#include "app/input_bindings.h"
#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

// A settings file is a few hundred bytes; anything near these sizes is not
// one the player wrote, and is not read any further.
constexpr std::size_t MaxLineBytes = 1000;
constexpr std::size_t MaxFileBytes = 64 * 1024;

constexpr std::string_view KeyPrefix = "key.";

// What the settings can hold is bounded so that the file the game writes
// from them always fits under MaxFileBytes, and so reads back: SDL's longest
// key name is some twenty characters, and a player binds a few keys to an
// input. 36 inputs of 16 keys of lines of at most 15 + 40 + 1 bytes come to
// under 33 KiB with the other lines.
constexpr std::size_t MaxKeyName = 40;
constexpr std::size_t MaxKeysPerInput = 16;

// Text of the file as a warning quotes it (at most 40 characters as shown,
// escapes included), so that the warning stays one short readable line
// whatever the file holds.
constexpr std::size_t MaxShown = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsPrintable(char c) { return c >= 32 && c < 127; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The input a settings file calls `name`, or -1.
int InputBit(std::string_view name) {
  for (int bit = 0; bit < InputStateCount; ++bit)
    if (InputName(bit) == name) return bit;
  return -1;
}

bool ParseYesNo(std::string_view value, bool& into) {
  if (value != "yes" && value != "no") return false;
  into = value == "yes";
  return true;
}

bool ParseScale(std::string_view value, int& into) {
  if (value.size() != 1 || value[0] < '0' || value[0] > '8') return false;
  into = value[0] - '0';
  return true;
}

bool ParseScaling(std::string_view value, Scaling& into) {
  if (value != "fill" && value != "whole") return false;
  into = value == "fill" ? Scaling::Fill : Scaling::Whole;
  return true;
}

// 0 to 100; a value between the steps of 10 the game offers goes to the
// nearest one (75 and 79 to 80, 74 to 70), since the player plainly meant
// about that loud.
bool ParseVolume(std::string_view value, int& into) {
  if (value.empty() || value.size() > 3) return false;
  int number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 100) return false;
  into = (number + 5) / 10 * 10;
  return true;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Makes the folder `folder` and any folder above it that is missing: those
// above with mode 0700 (a missing ~/.config is the player's private
// configuration folder), the game's own with 0755, both less the umask.
// False with errno set when one can't be made.
bool MakeFolders(const std::string& folder) {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = folder.find('/', pos + 1);
    const std::string part = folder.substr(0, pos);
    if (part.empty() || part == "." || part == "..") continue;
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      errno = ENOTDIR;
      return false;
    }
    if (errno != ENOENT) return false;
    const mode_t mode = pos == std::string::npos ? 0755 : 0700;
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool SameKeyName(std::string_view a, std::string_view b) {
  // Key names are ASCII, and SDL reads them without regard to case.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One warning for each key bound to more than one input (a default key of
// an input the file left alone counts too), on the last line that bound it:
// the key then does all of them, which is seldom what was meant.
void WarnOfSharedKeys(const KeyNames& keys, const std::string& where,
                      std::vector<std::string>& warnings) {
  for (int bit = 0; bit < InputStateCount; ++bit) {
    const std::vector<KeyName>& own = keys[static_cast<std::size_t>(bit)];
    for (std::size_t i = 0; i < own.size(); ++i) {
      const KeyName& key = own[i];
      // Told once, at the key's first place in input order.
      bool told = false;
      for (std::size_t j = 0; j < i; ++j) told = told || SameKeyName(own[j].name, key.name);
      for (int before = 0; before < bit && !told; ++before)
        for (const KeyName& other : keys[static_cast<std::size_t>(before)])
          told = told || SameKeyName(other.name, key.name);
      if (told) continue;
      std::vector<std::string_view> inputs{InputName(bit)};
      int line = key.line;
      for (int after = bit + 1; after < InputStateCount; ++after) {
        for (const KeyName& other : keys[static_cast<std::size_t>(after)]) {
          if (!SameKeyName(other.name, key.name)) continue;
          inputs.push_back(InputName(after));
          line = std::max(line, other.line);
          break;
        }
      }
      if (inputs.size() < 2) continue;
      // Four inputs at most by name, so the warning stays one short line.
      constexpr std::size_t MostNamed = 4;
      const std::size_t shown = inputs.size() > MostNamed ? MostNamed - 1 : inputs.size();
      std::string named(inputs[0]);
      for (std::size_t k = 1; k < shown; ++k)
        named += std::string(k + 1 == inputs.size() ? " and " : ", ") + std::string(inputs[k]);
      if (shown < inputs.size()) named += " and " + std::to_string(inputs.size() - shown) + " more";
      warnings.push_back(where + std::to_string(line) + ": key " + Quoted(key.name, MaxShown) +
                         " is bound to " + named + "; it does " +
                         (inputs.size() == 2 ? "both" : "all of them"));
    }
  }
}

}  // namespace

KeyNames DefaultKeyNames() {
  KeyNames keys;
  for (const DefaultKey& key : DefaultKeys)
    keys[static_cast<std::size_t>(std::countr_zero(key.state))].push_back(
        {std::string(key.name), 0});
  return keys;
}

bool SameKeyNames(const KeyNames& a, const KeyNames& b) {
  for (std::size_t bit = 0; bit < a.size(); ++bit) {
    if (!GameReadsInput(static_cast<int>(bit))) continue;
    const std::vector<KeyName>& x = a[bit];
    const std::vector<KeyName>& y = b[bit];
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i].name != y[i].name) return false;
  }
  return true;
}

bool SameSettings(const Settings& a, const Settings& b) {
  return a.fullscreen == b.fullscreen && a.scale == b.scale && a.scaling == b.scaling &&
         a.volume == b.volume && a.muted == b.muted && SameKeyNames(a.keys, b.keys);
}

SettingsRead ParseSettingsText(std::string_view text, const std::string& file_name) {
  SettingsRead read;
  Settings& settings = read.settings;
  const std::string where = "pakumo: " + PrintablePath(file_name) + ":";
  int line_number = 0;
  auto warn = [&](const std::string& what) {
    read.warnings.push_back(where + std::to_string(line_number) + ": " + what);
  };
  // The first good key line of an input replaces its default keys.
  std::array<bool, InputStateCount> rebound{};
  // The line that last set each of the five plain settings, to name both
  // lines of one given twice.
  std::array<int, 5> set_on{};
  auto set_again = [&](std::size_t which, std::string_view name) {
    if (set_on[which] != 0)
      warn(std::string(name) + " is set again; line " + std::to_string(set_on[which]) +
           " set it too, and this line wins");
    set_on[which] = line_number;
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    ++line_number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.size() > MaxLineBytes) {
      warn("line of " + std::to_string(line.size()) + " bytes, longer than 1000");
      continue;
    }
    if (line.find('\0') != std::string_view::npos) {
      warn("NUL byte in the line");
      continue;
    }
    line = Trim(line);
    // A comment may say anything, in any language: only setting lines need
    // to be plain ASCII.
    if (line.empty() || line[0] == '#') continue;
    // Tabs may stand around the name and the value, but not inside them.
    const auto bad_byte =
        std::find_if(line.begin(), line.end(), [](char c) { return !IsPrintable(c) && c != '\t'; });
    if (bad_byte != line.end()) {
      warn("byte " + EscapedByte(*bad_byte) + " is not printable ASCII: " + Quoted(line, MaxShown));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warn("expected NAME = VALUE, not " + Quoted(line, MaxShown));
      continue;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (name.find('\t') != std::string_view::npos || value.find('\t') != std::string_view::npos) {
      warn("byte \\x09 is not printable ASCII: " + Quoted(line, MaxShown));
      continue;
    }

    if (name == "fullscreen") {
      if (!ParseYesNo(value, settings.fullscreen))
        warn("bad fullscreen " + Quoted(value, MaxShown) + " (yes or no)");
      else
        set_again(0, name);
    } else if (name == "mute") {
      if (!ParseYesNo(value, settings.muted))
        warn("bad mute " + Quoted(value, MaxShown) + " (yes or no)");
      else
        set_again(1, name);
    } else if (name == "scale") {
      if (!ParseScale(value, settings.scale))
        warn("bad scale " + Quoted(value, MaxShown) + " (1 to 8, or 0 for the largest that fits)");
      else
        set_again(2, name);
    } else if (name == "scaling") {
      if (!ParseScaling(value, settings.scaling))
        warn("bad scaling " + Quoted(value, MaxShown) + " (fill or whole)");
      else
        set_again(4, name);
    } else if (name == "volume") {
      if (!ParseVolume(value, settings.volume))
        warn("bad volume " + Quoted(value, MaxShown) + " (0 to 100)");
      else
        set_again(3, name);
    } else if (name.substr(0, KeyPrefix.size()) == KeyPrefix) {
      const std::string_view input = name.substr(KeyPrefix.size());
      const int bit = InputBit(input);
      if (bit < 0) {
        warn("unknown input " + Quoted(input, MaxShown) +
             " (up, down, left, right, eat, dash or button3 to button32)");
      } else if (value.empty()) {
        warn("no key name after \"key." + std::string(input) + " =\"");
      } else if (value.size() > MaxKeyName) {
        warn("key name " + Quoted(value, MaxShown) + " is longer than " +
             std::to_string(MaxKeyName) + " characters");
      } else {
        const auto index = static_cast<std::size_t>(bit);
        std::vector<KeyName>& keys = settings.keys[index];
        if (!rebound[index]) keys.clear();
        rebound[index] = true;
        // A key named twice for one input binds it once.
        const bool known = std::any_of(keys.begin(), keys.end(),
                                       [&](const KeyName& key) { return key.name == value; });
        if (known) continue;
        if (keys.size() >= MaxKeysPerInput) {
          warn("more than " + std::to_string(MaxKeysPerInput) + " keys for " + std::string(input) +
               "; this one is left out");
          continue;
        }
        keys.push_back({std::string(value), line_number});
      }
    } else {
      warn("unknown setting " + Quoted(name, MaxShown));
    }
  }
  WarnOfSharedKeys(settings.keys, where, read.warnings);
  PutInLineOrder(read.warnings, file_name);
  return read;
}

void PutInLineOrder(std::vector<std::string>& warnings, const std::string& file_name) {
  const std::string where = "pakumo: " + PrintablePath(file_name) + ":";
  auto line = [&where](const std::string& warning) {
    if (!warning.starts_with(where)) return 0L;
    return std::strtol(warning.c_str() + where.size(), nullptr, 10);
  };
  std::stable_sort(
      warnings.begin(), warnings.end(),
      [&line](const std::string& a, const std::string& b) { return line(a) < line(b); });
}

SettingsRead ReadSettingsFile(const std::string& path) {
  SettingsRead read;
  auto fail = [&](const std::string& what) {
    read.warnings.push_back("pakumo: " + PrintablePath(path) + ": " + what +
                            "; every setting is at its default");
    return read;
  };
  // Not blocking: a pipe of that name must not hang the start.
  const FileBytes file = ReadBoundedFile(path, MaxFileBytes);
  if (file.error == ENOENT) return read;  // nothing saved yet
  if (file.error == FileTooLarge) return fail("the settings file is over 64 KiB");
  if (!file.ok()) return fail("can't read the settings file (" + file.reason + ")");
  const std::string& bytes = file.bytes;
  return ParseSettingsText(bytes, path);
}

std::string SettingsText(const Settings& settings) {
  std::string text =
      "# pakumo settings: written when the game quits, read when it starts.\n"
      "# One NAME = VALUE a line; man pakumo tells what each means.\n";
  text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
  text += "scale = " + std::to_string(settings.scale) + "\n";
  text +=
      std::string("scaling = ") + (settings.scaling == Scaling::Whole ? "whole" : "fill") + "\n";
  text += "volume = " + std::to_string(settings.volume) + "\n";
  text += std::string("mute = ") + (settings.muted ? "yes" : "no") + "\n";
  // Settings the reader made hold no key twice for an input and no more
  // than it takes; the same bounds hold here for settings made otherwise, so
  // that the file written always reads back. Only the inputs the game plays
  // with are written.
  for (int bit = 0; bit < InputStateCount; ++bit) {
    if (!GameReadsInput(bit)) continue;
    std::vector<std::string_view> written;
    for (const KeyName& key : settings.keys[static_cast<std::size_t>(bit)]) {
      if (key.name.empty() || key.name.size() > MaxKeyName || written.size() >= MaxKeysPerInput ||
          std::find(written.begin(), written.end(), key.name) != written.end())
        continue;
      written.push_back(key.name);
      text += "key." + std::string(InputName(bit)) + " = " + key.name + "\n";
    }
  }
  return text;
}

bool WriteSettingsFile(const std::string& path, const Settings& settings) {
  auto fail = [&](const std::string& reason) {
    const std::string line =
        "pakumo: " + PrintablePath(path) + ": can't save the settings (" + reason + ")\n";
    std::fputs(line.c_str(), stderr);
    return false;
  };
  if (path.empty()) return fail("no folder to keep them in");

  // A settings file that is a link (to a folder of dotfiles, say) stays one:
  // the file it points to is replaced.
  // A link that leads nowhere yet is saved where it leads.
  const std::string target = LinkTarget(path);
  struct stat st {};

  const std::string folder = FolderOf(target);
  if (!MakeFolders(folder)) {
    const int err = errno;
    return fail("can't make the folder " + PrintablePath(folder) + ": " + ErrnoText(err));
  }

  mode_t mode = 0644 & ~CurrentUmask();
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(ErrnoText(EISDIR));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    // A read-only file stays as it is, even for a user who could override
    // it: the player may have locked the settings that way.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail("the file is read-only");
    if (::access(target.c_str(), W_OK) != 0) return fail(ErrnoText(errno));
    mode = st.st_mode & 07777;
  }

  const ReplaceResult replaced = ReplaceFile(target, SettingsText(settings), mode);
  if (replaced.error != 0) return fail(ErrnoText(replaced.error));
  return true;
}

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    // Relative or empty counts as unset, as the XDG base directories say;
    // so for HOME, which would name another folder from every folder the
    // game runs in.
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    folder = home;
    if (folder.back() != '/') folder += '/';
    folder += ".config";
  }
  if (folder.back() != '/') folder += '/';
  return folder + "pakumo/pakumo.conf";
}

}  // namespace pakumo
