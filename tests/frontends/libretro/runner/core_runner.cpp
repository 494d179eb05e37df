// The core in a process of its own, for the save-state tests: loads it as
// the tests' host does, reads a state another process saved, runs on and
// writes a line for each frame: the digests of its picture and its sound.
//
//   pakumo_core_runner SAVE_DIR CONTENT|- STATE FRAMES OUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/state_bytes.h"
#include "frontends/libretro/core_host.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s SAVE_DIR CONTENT|- STATE FRAMES OUT\n", argv[0]);
    return 2;
  }
  pakumo::testing::CoreHost host;
  host.save_directory = argv[1];
  const std::string content_path = argv[2];
  std::optional<std::string> content;
  if (content_path != "-") content = ReadAll(argv[2]);
  if (!host.Load(content)) return 3;
  const std::string state = ReadAll(argv[3]);
  if (!host.Read(std::vector<std::uint8_t>(state.begin(), state.end()))) return 4;
  std::FILE* out = std::fopen(argv[5], "w");
  if (out == nullptr) return 5;
  for (long frame = 0, frames = std::atol(argv[4]); frame < frames; ++frame) {
    host.Run();
    const auto* sound = reinterpret_cast<const std::uint8_t*>(host.audio.data());
    std::fprintf(
        out, "%016llx %016llx\n", static_cast<unsigned long long>(host.FrameDigest()),
        static_cast<unsigned long long>(pakumo::StateDigest({sound, host.audio.size() * 2})));
  }
  return std::fclose(out) == 0 ? 0 : 5;
}
