#include "program/xvfb.h"

#include <stb_image.h>

namespace pakumo::window_test {

Picture LoadPng(const fs::path& path) {
  Picture p;
  int w = 0, h = 0, n = 0;
  const std::string bytes = ReadAll(path);
  if (bytes.empty()) return p;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (data == nullptr) return p;
  p.width = w;
  p.height = h;
  p.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return p;
}

std::string CompareScaled(const Picture& drawn, const Picture& shown, int scale) {
  if (!drawn.ok() || !shown.ok()) return "a picture is missing";
  if (shown.width != drawn.width * scale || shown.height != drawn.height * scale) {
    return "shown " + std::to_string(shown.width) + "x" + std::to_string(shown.height) +
           ", expected " + std::to_string(drawn.width * scale) + "x" +
           std::to_string(drawn.height * scale);
  }
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const unsigned char* s = &shown.rgb[(static_cast<std::size_t>(y) * shown.width + x) * 3];
      const unsigned char* d =
          &drawn.rgb[(static_cast<std::size_t>(y / scale) * drawn.width + x / scale) * 3];
      if (s[0] != d[0] || s[1] != d[1] || s[2] != d[2]) {
        char text[128];
        std::snprintf(text, sizeof text, "pixel (%d,%d) is %d,%d,%d on screen but %d,%d,%d drawn",
                      x, y, s[0], s[1], s[2], d[0], d[1], d[2]);
        return text;
      }
    }
  }
  return {};
}

GameFolder::GameFolder()
    : scratch_(std::string("pakumo_window_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

void GameFolder::SetUp() {
  fs::create_directories(dir_ / "data");
  WriteAll(dir_ / "data" / "ranking.pkm", "0\r\n");
  const fs::path music = fs::path(PAKUMO_SOURCE_DIR) / "assets" / "music";
  for (const char* tune : {"pakumo_title.mid", "pakumo_game.mid"})
    fs::copy_file(music / tune, dir_ / tune);
}

void GameFolder::TearDown() {
  if (HasFailure()) {
    scratch_.Keep();
    std::printf("kept %s for a look\n", dir_.string().c_str());
  }
}

fs::path GameFolder::Replay(const std::string& name, const std::vector<std::pair<int, int>>& runs) {
  std::string text = "pakumo-replay 1\n";
  char line[32];
  for (const auto& [count, input] : runs) {
    std::snprintf(line, sizeof line, "%d %02x\n", count, input);
    text += line;
  }
  const fs::path path = dir_ / name;
  WriteAll(path, text);
  return path;
}

void GameFolder::HeadlessFrames(const fs::path& replay, const std::string& ticks,
                                const std::string& name) {
  // In a folder of its own, so its score file is its own.
  const fs::path run = dir_ / ("headless-" + name);
  fs::create_directories(run / "data");
  WriteAll(run / "data" / "ranking.pkm", "0\r\n");
  const RunResult r = Shell("cd " + Quote(run.string()) + " && " + Quote(PAKUMO_BINARY) +
                            " --headless --replay " + Quote(replay.string()) + " --frames " +
                            Quote((dir_ / name).string()) + " --frame-ticks " + ticks);
  ASSERT_EQ(r.status, 0) << r.out;
}

Picture GameFolder::HeadlessFrame(const std::string& name, long tick) {
  char file[32];
  std::snprintf(file, sizeof file, "tick-%06ld.png", tick);
  return LoadPng(dir_ / name / file);
}

std::string Prelude(const fs::path& dir, const char* audio_driver) {
  return "set -u\ncd " + Quote(dir.string()) +
         "\n"
         "export SDL_AUDIODRIVER=" +
         audio_driver +
         "\n"
         "export XDG_CONFIG_HOME=\"$PWD/config\"\n"
         // X and SDL keep caches until exit that LeakSanitizer would call leaks.
         "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
         "game=" +
         Quote(PAKUMO_BINARY) +
         "\n"
         // preload NAME: compiles the C read from standard input into NAME.so
         // and puts it in front of every program started after it.
         "preload() {\n"
         "  cc -shared -fPIC -o \"$1.so\" -x c - -ldl || return 1\n"
         "  export LD_PRELOAD=\"$PWD/$1.so\"\n"
         "  export ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"\n"
         "}\n"
         "find_window() {\n"
         "  for i in $(seq 300); do\n"
         "    wid=$(xdotool search --onlyvisible --name pakumo 2>/dev/null | head -n1)\n"
         "    [ -n \"$wid\" ] && return 0\n"
         "    sleep 0.1\n"
         "  done\n"
         "  echo 'the window never showed' >&2; return 1\n"
         "}\n"
         "now_ms() { echo $(( $(date +%s%N) / 1000000 )); }\n";
}

void RealWindow::SetUp() {
  const std::string missing = MissingXTools();
  if (!missing.empty()) GTEST_SKIP() << "no virtual X server: " << missing;
  GameFolder::SetUp();
}

RunResult RealWindow::RunScript(const std::string& body, const char* audio_driver) {
  WriteAll(dir_ / "run.sh", Prelude(dir_, audio_driver) + body);
  return RunUnderXvfb("sh " + Quote((dir_ / "run.sh").string()));
}

void RealWindow::ExpectShown(const std::string& headless, long tick, int scale) {
  char file[40];
  std::snprintf(file, sizeof file, "cap/window-tick-%06ld.png", tick);
  const std::string difference =
      CompareScaled(HeadlessFrame(headless, tick), LoadPng(dir_ / file), scale);
  EXPECT_EQ(difference, "") << "tick " << tick;
}

}  // namespace pakumo::window_test
