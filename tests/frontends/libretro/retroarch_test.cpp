// Debian's RetroArch itself runs the core under a virtual X server: started
// with no content (Start Core) and with a recorded game as its content, it
// stops after a number of frames with a screenshot, which is the game's own
// picture of that moment, pixel for pixel, as the headless run draws it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/libretro/core_test_support.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::RunResult;
using testing::Shell;

class RetroArchTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the core is built with a sanitizer, whose runtime RetroArch does not load; "
                    "the release build runs this test";
#endif
    if (Shell("command -v retroarch && command -v xvfb-run").status != 0)
      GTEST_SKIP() << "RetroArch or xvfb-run is not installed (scripts/setup.sh lists them)";
    const fs::path dir = scratch_.path();
    // RetroArch uses a directory the configuration names only if it is there.
    for (const char* sub : {"info", "saves", "states", "system", "config"})
      fs::create_directories(dir / sub);
    fs::copy_file(fs::path(PAKUMO_CORE).parent_path() / "pakumo_libretro.info",
                  dir / "info/pakumo_libretro.info");
    // A window of the game's own size, drawn without filtering, as still as
    // a frontend can be: the screenshot is then the core's picture itself.
    testing::WriteAll(dir / "retroarch.cfg", "libretro_info_path = \"" + (dir / "info").string() +
                                                 "\"\n"
                                                 "savefile_directory = \"" +
                                                 (dir / "saves").string() +
                                                 "\"\n"
                                                 "savestate_directory = \"" +
                                                 (dir / "states").string() +
                                                 "\"\n"
                                                 "system_directory = \"" +
                                                 (dir / "system").string() +
                                                 "\"\n"
                                                 "screenshot_directory = \"" +
                                                 dir.string() +
                                                 "\"\n"
                                                 "rgui_config_directory = \"" +
                                                 (dir / "config").string() +
                                                 "\"\n"
                                                 "pause_nonactive = \"false\"\n"
                                                 "audio_driver = \"null\"\n"
                                                 "audio_enable = \"false\"\n"
                                                 "video_driver = \"gl\"\n"
                                                 "video_fullscreen = \"false\"\n"
                                                 "video_scale = \"1.000000\"\n"
                                                 "video_scale_integer = \"true\"\n"
                                                 "video_smooth = \"false\"\n"
                                                 "video_shader_enable = \"false\"\n"
                                                 "video_font_enable = \"false\"\n"
                                                 "video_gpu_screenshot = \"true\"\n"
                                                 "config_save_on_exit = \"false\"\n");
  }

  // Runs RetroArch for `frames` frames; the screenshot it takes then.
  std::vector<std::uint32_t> Run(const std::string& content, int frames) {
    const fs::path dir = scratch_.path();
    const fs::path shot = dir / ("shot-" + std::to_string(frames) + ".png");
    std::string command = "cd " + Quote(dir.string()) + " && HOME=" + Quote(dir.string());
    command += " timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' retroarch";
    command += " --config=retroarch.cfg -L " + Quote(PAKUMO_CORE);
    if (!content.empty()) {
      command += ' ';
      command += Quote(content);
    }
    command += " --max-frames=" + std::to_string(frames);
    command += " --max-frames-ss --max-frames-ss-path=" + Quote(shot.string());
    const RunResult run = Shell(command + " > retroarch.log 2>&1");
    EXPECT_EQ(run.status, 0) << testing::ReadAll(dir / "retroarch.log");
    const std::string png = testing::ReadAll(shot);
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                         static_cast<int>(png.size()), &w, &h, &channels, 3);
    std::vector<std::uint32_t> picture;
    if (rgb == nullptr) return picture;
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 440);
    for (int i = 0; i < w * h; ++i)
      picture.push_back(std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 |
                        rgb[3 * i + 2]);
    stbi_image_free(rgb);
    return picture;
  }

  testing::ScratchFolder scratch_{"pakumo-retroarch"};
};

// Frames 3n + 1 to 3n + 3 all show tick n + 1: whichever of them RetroArch
// counts as its last, the screenshot is that tick's.
constexpr int FramesFor(long tick) { return static_cast<int>(3 * (tick - 1) + 2); }

TEST_F(RetroArchTest, StartsTheCoreWithoutContentOnTheTitle) {
  const std::vector<std::uint32_t> shot = Run("", FramesFor(60));
  // Sixty ticks of nobody playing.
  const fs::path idle = scratch_.path() / "idle.txt";
  testing::WriteAll(idle, "pakumo-replay 1\n60 00\n");
  const std::vector<std::vector<std::uint32_t>> title =
      testing::HeadlessFrames(idle.string(), {60}, scratch_.path() / "headless");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(testing::FirstDifference(shot, title[0]), "");
  // The best score is kept where RetroArch keeps the player's saves.
  EXPECT_EQ(testing::ReadAll(scratch_.path() / "saves/pakumo/data/ranking.pkm"), "0\r\n");
}

TEST_F(RetroArchTest, PlaysARecordedGameAsContent) {
  const std::vector<std::uint32_t> shot = Run(testing::ReplayPath("clear.txt"), FramesFor(501));
  const std::vector<std::vector<std::uint32_t>> stage = testing::HeadlessFrames(
      testing::ReplayPath("clear.txt"), {501}, scratch_.path() / "headless");
  ASSERT_EQ(stage.size(), 1u);
  EXPECT_EQ(testing::FirstDifference(shot, stage[0]), "");
}

}  // namespace
}  // namespace pakumo
