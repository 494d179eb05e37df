#include "frontends/web/web_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/score_file.h"
#include "engine/files.h"

// The stored text as UTF-8 and its length in bytes (it may hold NULs).
EM_JS(char*, pakumo_js_stored, (const char* key, int* length), {
  let value = null;
  try {
    value = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    console.log("pakumo: the page's storage can't be read (" + e + ")");
  }
  if (typeof value != "string") return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  HEAP32[length >> 2] = size - 1;
  return text;
});
EM_JS(void, pakumo_js_store, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
  } catch (e) {
    console.log("pakumo: the page's storage can't be written (" + e + ")");
  }
});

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

void SaveScoreFile() {
  std::FILE* file = std::fopen(InCurrentDirectory(ScoreFileName).c_str(), "rb");
  if (file == nullptr) return;
  char buffer[128];
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  buffer[got] = '\0';
  std::int32_t value = 0;
  if (ParseScoreText(std::string(buffer, got), value) == 0) pakumo_js_store(StoredScoreKey, buffer);
}

Settings LoadStoredSettings() {
  std::string text;
  if (!Stored(StoredSettingsKey, text)) return {};
  SettingsRead read = ParseSettingsText(text, "the stored settings");
  if (read.warnings.empty()) return read.settings;
  std::printf("pakumo: the stored settings are damaged (%s); using the defaults\n",
              read.warnings.front().c_str());
  return {};
}

void StoreSettings(const Settings& settings) {
  pakumo_js_store(StoredSettingsKey, SettingsText(settings).c_str());
}

}  // namespace pakumo
