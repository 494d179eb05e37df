// The sound effects built into the game: complete mono PCM RIFF WAVE files of
// exactly the format and length each event expects, that start and end
// quietly, are not silent and leave headroom for the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/assets/assets.h"

namespace pakumo {
namespace {

struct WaveInfo {
  int format = 0, channels = 0, rate = 0, byte_rate = 0, block_align = 0, bits = 0;
  std::span<const std::uint8_t> data;
};

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Walks the chunks of a RIFF WAVE file; nullopt when it is not one.
std::optional<WaveInfo> ParseWave(std::span<const std::uint8_t> b) {
  auto tag = [&](std::size_t at, const char* t) {
    return at + 4 <= b.size() && std::equal(t, t + 4, b.begin() + static_cast<long>(at));
  };
  if (!tag(0, "RIFF") || !tag(8, "WAVE")) return std::nullopt;
  if (Le(b, 4, 4) + 8 != b.size()) return std::nullopt;
  WaveInfo w;
  bool fmt = false, data = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return std::nullopt;
    if (tag(at, "fmt ") && size >= 16) {
      w.format = static_cast<int>(Le(b, at + 8, 2));
      w.channels = static_cast<int>(Le(b, at + 10, 2));
      w.rate = static_cast<int>(Le(b, at + 12, 4));
      w.byte_rate = static_cast<int>(Le(b, at + 16, 4));
      w.block_align = static_cast<int>(Le(b, at + 20, 2));
      w.bits = static_cast<int>(Le(b, at + 22, 2));
      fmt = true;
    } else if (tag(at, "data")) {
      w.data = b.subspan(at + 8, size);
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!fmt || !data) return std::nullopt;
  return w;
}

// Sample i scaled to -1 .. 1.
double Sample(const WaveInfo& w, std::size_t i) {
  if (w.bits == 8) return (w.data[i] - 128) / 128.0;
  return static_cast<std::int16_t>(Le(w.data, 2 * i, 2)) / 32768.0;
}

struct Expected {
  int index;
  int rate, bits, samples;
};

const Expected Catalogue[] = {
    {SoundEat, 22050, 16, 1102},       {SoundStart, 22050, 8, 44171},
    {SoundWarning, 22050, 8, 3819},    {SoundShutter, 22050, 8, 37915},
    {SoundHighScore, 11025, 8, 12777}, {SoundFall, 22050, 8, 22050},
    {SoundExplosion, 22050, 8, 66335},
};

TEST(Sounds, EachIsAMonoPcmWaveOfItsFormatAndLength) {
  for (const Expected& e : Catalogue) {
    SCOPED_TRACE(e.index);
    const auto w = ParseWave(SoundFile(e.index));
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->rate, e.rate);
    EXPECT_EQ(w->bits, e.bits);
    EXPECT_EQ(w->block_align, e.bits / 8);
    EXPECT_EQ(w->byte_rate, e.rate * e.bits / 8);
    EXPECT_EQ(static_cast<int>(w->data.size()), e.samples * e.bits / 8);
  }
}

// Quiet at both ends (no click), clearly audible, and peaking at -1 dBFS at
// most: the game mixes them over the tune and over each other, and leaves
// the rest of the room to the mix.
TEST(Sounds, StartAndEndQuietlyAndPeakBetweenAudibleAndMinusOneDbfs) {
  for (const Expected& e : Catalogue) {
    SCOPED_TRACE(e.index);
    const auto w = ParseWave(SoundFile(e.index));
    ASSERT_TRUE(w.has_value());
    const std::size_t n = w->data.size() / static_cast<std::size_t>(w->bits / 8);
    ASSERT_GT(n, 0u);
    EXPECT_LT(std::abs(Sample(*w, 0)), 0.05);
    EXPECT_LT(std::abs(Sample(*w, n - 1)), 0.05);
    double peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(Sample(*w, i)));
    EXPECT_GT(peak, 0.25) << "quieter than -12 dBFS";
    EXPECT_LE(peak, 0.8913) << "louder than -1 dBFS";
  }
}

TEST(Sounds, TheGameHoldsTheFilesOfTheAssetsFolder) {
  for (const SoundEntry& sound : SoundCatalogue) {
    const auto path =
        std::filesystem::path(PAKUMO_SOURCE_DIR) / "assets" / "sounds" / std::string(sound.file);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<std::uint8_t> on_disk(std::istreambuf_iterator<char>(in), {});
    const auto built_in = SoundFile(sound.index);
    EXPECT_TRUE(std::equal(on_disk.begin(), on_disk.end(), built_in.begin(), built_in.end()))
        << path;
  }
  EXPECT_TRUE(SoundFile(-1).empty());
  EXPECT_TRUE(SoundFile(SoundCount).empty());
}

}  // namespace
}  // namespace pakumo
