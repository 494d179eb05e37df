// What the page keeps in the browser's storage in place of the desktop's
// files (site/storage.js): the score file's own text under "pakumo.ranking"
// and the settings file's text under "pakumo.settings". The session reads
// and writes data/ranking.pkm as everywhere; the page fills that file from
// the storage before start and copies it back after each save. A damaged or
// foreign value is one line on the console, and the defaults.
#pragma once

#include "app/settings_store.h"

namespace pakumo {

inline constexpr const char* StoredScoreKey = "pakumo.ranking";
inline constexpr const char* StoredSettingsKey = "pakumo.settings";

// Writes data/ranking.pkm (in the page's memory) from the storage: the
// stored text when it holds a score, else a score of 0.
void PrepareScoreFile();
// Copies data/ranking.pkm, as the session last wrote it, to the storage,
// never lowering what the storage holds now (another tab may have stored a
// higher best since this one started); false when it could not (the storage
// refused it, or the file held no score).
bool SaveScoreFile();
// Another tab stored a best score: when higher than data/ranking.pkm's, the
// file takes it, so that this page's own saves keep it.
void FollowStoredBest();

// The settings in the browser's storage, in the settings file's text. A
// stored value with anything wrong in it gives the defaults, and one line.
class StoredSettings : public SettingsPlace {
 public:
  SettingsRead Read() override;
  bool Holds() override;
  bool Write(const Settings& settings) override;
};

}  // namespace pakumo
