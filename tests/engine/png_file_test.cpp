// PNG writing: the colours of 0x00RRGGBB pixels come out as RGB in their
// places, rows are read `pitch` apart, and bad arguments or an unwritable
// path write nothing. Each file is read back with a PNG reader.
#include "engine/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/surface.h"
#include "support/scratch.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// Filled by ReadPng with the sizes the file itself states. The bytes lie row after row from the
// top with no padding, `channels` bytes for each pixel.
struct Png {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<std::uint8_t> rgb;  // empty when the file is not a PNG
};

// The last argument of 0 asks stb_image for the file's own channels instead of converting them. A
// file written with alpha would so show up as 4 channels in the tests and not be quietly turned
// into RGB.
Png ReadPng(const std::string& path) {
  Png png;
  stbi_uc* data = stbi_load(path.c_str(), &png.width, &png.height, &png.channels, 0);
  if (data == nullptr) return png;
  // Copied out before the free below, as the decoder owns `data`.
  png.rgb.assign(data, data + png.width * png.height * png.channels);
  stbi_image_free(data);
  return png;
}

class PngFile : public ::testing::Test {
 protected:
  // Declared before `path_`, whose initialiser uses it: members are built in the order they are
  // declared.
  testing::ScratchFolder scratch_{"pakumo-png"};
  const std::string path_ = (scratch_.path() / "shot.png").string();
};

TEST_F(PngFile, WritesEachPixelsColourInItsPlaceFromRowsPitchApart) {
  // Two rows of three, five pixels apart; the top byte and the two pixels
  // past each row's end are not part of the picture.
  const std::uint32_t pixels[] = {
      0x00FF0000, 0x0000FF00, 0x000000FF, 0xDEADBEEF, 0xDEADBEEF,  //
      0xFF123456, 0x00000000, 0x00FFFFFF, 0xDEADBEEF, 0xDEADBEEF,
  };
  // The pitch of 5 counts pixels, not bytes: the second row starts at pixels[5], which is
  // 0xFF123456.
  ASSERT_TRUE(WritePixelsPng(pixels, 3, 2, 5, path_));
  const Png png = ReadPng(path_);
  EXPECT_EQ(png.width, 3);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.channels, 3) << "RGB, no alpha";
  EXPECT_EQ(png.rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                                                0x12, 0x34, 0x56, 0, 0, 0, 255, 255, 255}));
}

TEST_F(PngFile, WritesTheWholeSurface) {
  const auto surface = std::make_unique<Surface>();
  surface->Fill(colours::Lime);
  // The last pixel of the last row gets a colour of its own, so that a missing or shifted row
  // can't hide in the even fill.
  surface->pixels()[SurfaceWidth * (SurfaceHeight - 1) + SurfaceWidth - 1] = 0x00102030;
  ASSERT_TRUE(WriteSurfacePng(*surface, path_));
  const Png png = ReadPng(path_);
  ASSERT_EQ(png.width, SurfaceWidth);
  ASSERT_EQ(png.height, SurfaceHeight);
  ASSERT_EQ(png.channels, 3);
  const std::vector<std::uint8_t> first(png.rgb.begin(), png.rgb.begin() + 3);
  const std::vector<std::uint8_t> last(png.rgb.end() - 3, png.rgb.end());
  EXPECT_EQ(first, (std::vector<std::uint8_t>{colours::Lime.r, colours::Lime.g, colours::Lime.b}));
  EXPECT_EQ(last, (std::vector<std::uint8_t>{0x10, 0x20, 0x30})) << "the bottom-right pixel";
}

struct BadCase {
  const char* name;
  bool no_pixels;
  int width;
  int height;
  int pitch;
};

// GoogleTest finds this by its name and the argument's type, and uses it to describe a case in
// failure messages.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name << ": " << (c.no_pixels ? "no pixels, " : "") << c.width << " x " << c.height
      << ", pitch " << c.pitch;
}

// WithParamInterface rather than TestWithParam: the latter brings a second ::testing::Test base
// beside the one from PngFile.
class PngFileRefuses : public PngFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PngFileRefuses, AndWritesNothing) {
  const BadCase& c = GetParam();
  // More pixels than any case could span, so a refusal has to come from the arguments alone.
  const std::vector<std::uint32_t> pixels(64, 0x00FFFFFF);
  EXPECT_FALSE(
      WritePixelsPng(c.no_pixels ? nullptr : pixels.data(), c.width, c.height, c.pitch, path_));
  // The folder is new for each test, so a file here could only come from the call above.
  EXPECT_FALSE(fs::exists(path_));
}

// Each case spoils one thing and keeps the rest usable. In rows_overlap a row is 4 wide but the
// next starts after 3, inside the one before it.
INSTANTIATE_TEST_SUITE_P(Cases, PngFileRefuses,
                         ::testing::Values(BadCase{"no_pixels", true, 2, 2, 2},
                                           BadCase{"no_width", false, 0, 2, 2},
                                           BadCase{"no_height", false, 2, 0, 2},
                                           BadCase{"negative_width", false, -2, 2, 2},
                                           BadCase{"negative_height", false, 2, -2, 2},
                                           BadCase{"rows_overlap", false, 4, 2, 3}),
                         [](const ::testing::TestParamInfo<BadCase>& p) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // and each must be unique in the suite.
                           return std::string(p.param.name);
                         });

TEST_F(PngFile, PathInAMissingFolderIsAFailure) {
  const std::uint32_t pixel = 0x00FFFFFF;
  EXPECT_FALSE(
      WritePixelsPng(&pixel, 1, 1, 1, (scratch_.path() / "no such folder" / "shot.png").string()));
  // The writer must not create the folder on its way to failing.
  EXPECT_FALSE(fs::exists(scratch_.path() / "no such folder"));
}

}  // namespace
}  // namespace pakumo
