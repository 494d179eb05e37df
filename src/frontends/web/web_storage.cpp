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

bool SaveScoreFile() {
  std::FILE* file = std::fopen(InCurrentDirectory(ScoreFileName).c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[128];
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  buffer[got] = '\0';
  std::int32_t value = 0;
  return ParseScoreText(std::string(buffer, got), value) == 0 &&
         pakumo_js_store(StoredScoreKey, buffer) != 0;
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
