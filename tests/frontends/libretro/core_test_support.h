// What the core's tests share: the recorded games, their frames as the
// native headless run draws them, and a save directory of each test's own.
#pragma once

#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/replay_file.h"
#include "support/scratch.h"

namespace pakumo::testing {

inline std::string ReplayPath(const std::string& name) {
  return std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/" + name;
}

inline std::string ReplayText(const std::string& name) { return ReadAll(ReplayPath(name)); }

// The input byte of every tick of a recorded game.
inline std::vector<std::uint8_t> ReplayInputs(const std::string& name) {
  const ReplayParseResult parsed = LoadReplayFile(ReplayPath(name));
  std::vector<std::uint8_t> inputs;
  for (const ReplayRun& run : parsed.runs) inputs.insert(inputs.end(), run.count, run.input);
  return inputs;
}

// The frames the native headless run draws of the recorded game at
// `replay_path` at `ticks`
// ("1,30,100"), as 0x00RRGGBB pixels, read from its PNG files; empty when the
// run or a file fails.
inline std::vector<std::vector<std::uint32_t>> HeadlessFrames(const std::string& replay_path,
                                                              const std::vector<long>& ticks,
                                                              const std::filesystem::path& work) {
  std::filesystem::create_directories(work / "data");
  WriteAll(work / "data/ranking.pkm", "0\r\n");
  std::string list;
  for (const long tick : ticks) {
    if (!list.empty()) list += ',';
    list += std::to_string(tick);
  }
  const RunResult run =
      Shell("cd " + Quote(work.string()) + " && " + Quote(PAKUMO_BINARY) + " --headless --replay " +
            Quote(replay_path) + " --frames frames --frame-ticks " + list);
  std::vector<std::vector<std::uint32_t>> frames;
  if (run.status != 0) return frames;
  for (const long tick : ticks) {
    char name[32];
    std::snprintf(name, sizeof name, "tick-%06ld.png", tick);
    const std::string png = ReadAll(work / "frames" / name);
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                         static_cast<int>(png.size()), &w, &h, &channels, 3);
    if (rgb == nullptr) return {};
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < frame.size(); ++i)
      frame[i] =
          std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    stbi_image_free(rgb);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The first pixel where two frames differ, as "(x, y): 0xRRGGBB, not 0xRRGGBB";
// empty when they are the same.
inline std::string FirstDifference(const std::vector<std::uint32_t>& got,
                                   const std::vector<std::uint32_t>& want) {
  if (got.size() != want.size())
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    char text[80];
    std::snprintf(text, sizeof text, "(%zu, %zu): 0x%06X, not 0x%06X", i % 400, i / 400,
                  static_cast<unsigned>(got[i]), static_cast<unsigned>(want[i]));
    return text;
  }
  return {};
}

}  // namespace pakumo::testing
