/*
 * Merges what a run changed into the settings kept between runs: the constructor fills kept_ and
 * asked_ alike from the place, and Keep carries over only the fields that differ from asked_.
 */
#include "app/settings_store.h"

#include <filesystem>

namespace pakumo {
SettingsRead SettingsFile::Read() {
  if (path_.empty()) return {};
  return ReadSettingsFile(path_);
}

bool SettingsFile::Holds() {
  // With an error code passed, exists reports a failed check as false instead of throwing.
  std::error_code no_file;
  return !path_.empty() && std::filesystem::exists(path_, no_file);
}

bool SettingsFile::Write(const Settings& settings) {
  return !path_.empty() && WriteSettingsFile(path_, settings);
}

SettingsStore::SettingsStore(SettingsPlace& place) : place_(place) {
  SettingsRead read = place_.Read();
  warnings_ = std::move(read.warnings);
  kept_ = std::move(read.settings);
  asked_ = kept_;
}

// With volume kept at 80 and asked at 50, a now of 50 leaves 80 kept, while 60 replaces it.
bool SettingsStore::Keep(const Settings& now, bool make_first) {
  Settings next = kept_;
  if (now.fullscreen != asked_.fullscreen) next.fullscreen = now.fullscreen;
  if (now.scale != asked_.scale) next.scale = now.scale;
  if (now.scaling != asked_.scaling) next.scaling = now.scaling;
  if (now.volume != asked_.volume) next.volume = now.volume;
  if (now.muted != asked_.muted) next.muted = now.muted;
  if (!SameKeyNames(now.keys, asked_.keys)) next.keys = now.keys;
  // Kept from now on: the next Keep of the same run compares with these.
  asked_ = now;
  const bool changed = !SameSettings(next, kept_);
  if (!changed && !(make_first && !place_.Holds())) return true;
  kept_ = std::move(next);
  return place_.Write(kept_);
}

}  // namespace pakumo
