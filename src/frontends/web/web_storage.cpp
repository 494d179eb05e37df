#include "frontends/web/web_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/score_file.h"
#include "engine/files.h"

// The stored text as UTF-8 and its length in bytes (it may hold NULs); none
// when nothing is stored or the storage can't be read.
EM_JS(char*, pakumo_js_stored, (const char* key, int* length), {
  const value = window.pakumoPage.storage.read(UTF8ToString(key));
  if (typeof value != "string") return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  HEAP32[length >> 2] = size - 1;
  return text;
});
EM_JS(int, pakumo_js_store, (const char* key, const char* value),
      { return window.pakumoPage.storage.write(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0; });

namespace pakumo {
namespace {

// The stored text, and whether there was one.
bool Stored(const char* key, std::string& value) {
  int length = 0;
  char* text = pakumo_js_stored(key, &length);
  if (text == nullptr) return false;
  value.assign(text, static_cast<std::size_t>(length));
  std::free(text);
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

void PrepareScoreFile() {
  ::mkdir("data", 0755);
  std::string text;
  std::int32_t value = 0;
  if (!Stored(StoredScoreKey, text)) {
    text = "0\r\n";
  } else if (text.size() > 64 || ParseScoreText(text, value) != 0) {
    std::printf("pakumo: the stored best score is damaged; starting from 0\n");
    text = "0\r\n";
  }
  WriteText(InCurrentDirectory(ScoreFileName), text);
}

// A score text's number; false when it holds none.
static bool ScoreOf(const std::string& text, std::int32_t& value) {
  return text.size() <= 64 && ParseScoreText(text, value) == 0;
}

// What data/ranking.pkm holds now; false when it holds no score.
static bool FileScore(std::int32_t& value) {
  std::FILE* file = std::fopen(InCurrentDirectory(ScoreFileName).c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[128];
  const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  return ScoreOf(std::string(buffer, got), value);
}

bool SaveScoreFile() {
  std::int32_t value = 0;
  if (!FileScore(value)) return false;
  std::string stored;
  std::int32_t stored_value = 0;
  if (Stored(StoredScoreKey, stored) && ScoreOf(stored, stored_value) && stored_value >= value)
    return true;  // as high already: nothing to write
  return pakumo_js_store(StoredScoreKey, (std::to_string(value) + "\r\n").c_str()) != 0;
}

void FollowStoredBest() {
  std::string stored;
  std::int32_t stored_value = 0, value = 0;
  if (!Stored(StoredScoreKey, stored) || !ScoreOf(stored, stored_value)) return;
  if (FileScore(value) && value >= stored_value) return;
  WriteText(InCurrentDirectory(ScoreFileName), std::to_string(stored_value) + "\r\n");
}

SettingsRead StoredSettings::Read() {
  std::string text;
  if (!Stored(StoredSettingsKey, text)) return {};
  SettingsRead read = ParseSettingsText(text, "the stored settings");
  if (read.warnings.empty()) return read;
  // One line for the lot: the player can't edit the storage line by line.
  return {Settings{},
          {"pakumo: the stored settings are damaged (" + read.warnings.front() +
           "); using the defaults"}};
}

bool StoredSettings::Holds() {
  std::string text;
  return Stored(StoredSettingsKey, text);
}

bool StoredSettings::Write(const Settings& settings) {
  return pakumo_js_store(StoredSettingsKey, SettingsText(settings).c_str()) != 0;
}

}  // namespace pakumo
