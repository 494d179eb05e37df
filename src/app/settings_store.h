// The settings the player keeps from one run to the next, and the one rule
// for what is kept: what the player changed while playing (full-screen, the
// window's size, the volume, mute, the keys), never what the command line
// asked for this run alone. Where they are kept is the frontend's: a file on
// the desktop (SettingsFile), the browser's storage in the page.
//
//   SettingsFile file(SettingsPath());
//   SettingsStore store(file);               // read, warnings told
//   Settings asked = store.kept();           // + what the command line asks
//   store.Start(asked);
//   ... play with `asked`; the player changes some of it ...
//   store.Keep(now);                         // written if anything changed
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"

namespace pakumo {

// Where the settings are kept.
class SettingsPlace {
 public:
  virtual ~SettingsPlace() = default;
  // The settings kept there, the defaults when there are none, and a line
  // for each thing wrong with them.
  virtual SettingsRead Read() = 0;
  // Whether anything is kept there yet.
  virtual bool Holds() = 0;
  // Keeps them; false, having said why in one line, when they can't be kept.
  virtual bool Write(const Settings& settings) = 0;
};

// The settings file (settings.h); an empty path keeps nothing.
class SettingsFile : public SettingsPlace {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  SettingsRead Read() override;
  bool Holds() override;
  bool Write(const Settings& settings) override;

 private:
  std::string path_;
};

class SettingsStore {
 public:
  // Reads the place.
  explicit SettingsStore(SettingsPlace& place);

  const Settings& kept() const { return kept_; }
  // What was wrong with what the place holds, one line each, ready to
  // print: the frontend tells them with its own about the keys.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // The run starts with these: the kept settings with what the command line
  // asks for this run alone.
  void Start(const Settings& asked) { asked_ = asked; }
  // The settings as the player has them now. What differs from what the run
  // started with is the player's and is kept; a setting still as the
  // command line asked keeps its kept value. Written when that changes
  // anything, or, with `make_first`, when the place holds nothing yet (so
  // the player finds the file to edit). False when a write failed.
  bool Keep(const Settings& now, bool make_first = false);

 private:
  SettingsPlace& place_;
  Settings kept_;
  Settings asked_;
  std::vector<std::string> warnings_;
};

}  // namespace pakumo
