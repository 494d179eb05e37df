// What the finisher does to the finished mix: the master volume and its
// glide, and the soft limiter that keeps a pile-up of voices from clipping.
#include "engine/mix_finisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/state_bytes.h"

namespace pakumo {
namespace {

constexpr int Rate = 22050;

// Runs `samples` (interleaved stereo) through the finisher in blocks of the
// mixer's size.
void Finish(MixFinisher& finisher, std::vector<float>& samples) {
  for (std::size_t at = 0; at < samples.size(); at += 2048)
    finisher.Process(
        std::span<float>(samples).subspan(at, std::min<std::size_t>(2048, samples.size() - at)));
}

// `seconds` of a sine of `hz` at `amplitude` in both channels.
std::vector<float> Sine(double hz, double amplitude, double seconds) {
  std::vector<float> s(2 * static_cast<std::size_t>(seconds * Rate));
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const double t = static_cast<double>(i) / Rate;
    const auto v = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * hz * t));
    s[2 * i] = s[2 * i + 1] = v;
  }
  return s;
}

float Peak(const std::vector<float>& s, std::size_t from = 0) {
  float peak = 0;
  for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST(MixFinisher, TenFullScaleVoicesTogetherComeOutBelowFullScale) {
  // Ten voices at full scale, some in step with each other: peaks of nearly
  // eight times full scale, over a quiet tune.
  std::vector<float> mix = Sine(220, 0.1, 3.0);
  for (int voice = 0; voice < 10; ++voice) {
    const std::vector<float> v = Sine(55.0 * (1 + voice % 4), 1.0, 1.5);
    for (std::size_t i = 0; i < v.size(); ++i) mix[i + 2 * Rate / 4] += v[i];
  }
  ASSERT_GT(Peak(mix), 7.5f);
  MixFinisher finisher(Rate, 2);
  Finish(finisher, mix);
  EXPECT_LE(Peak(mix), 0.8913f) << "above -1 dBFS";
  // Brought down, not silenced: the pile-up is still the loudest thing.
  EXPECT_GE(Peak(mix), 0.8f);
  // Once it is over, the tune comes back to its own level within a second.
  const std::size_t tail = 2 * static_cast<std::size_t>(2.75 * Rate);
  EXPECT_NEAR(Peak(mix, tail), 0.1f, 0.001f);
}

TEST(MixFinisher, ASignalBelowTheThresholdPassesUnchanged) {
  std::vector<float> quiet = Sine(440, 0.70, 1.0);  // -3.1 dBFS, just below the threshold
  for (std::size_t i = 0; i < quiet.size(); i += 7) quiet[i] *= -0.5f;  // rough edges
  quiet.insert(quiet.end(), 4096, 0.0f);                                // and silence
  std::vector<float> finished = quiet;
  MixFinisher finisher(Rate, 2);
  Finish(finisher, finished);
  EXPECT_EQ(finished, quiet);
}

TEST(MixFinisher, ExtremeInputStaysFiniteAndBelowFullScale) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  std::vector<float> mix = {nan,   0.3f,   inf,  -inf,  max,   -max,
                            1e30f, -1e30f, tiny, -tiny, 40.0f, nan};
  MixFinisher finisher(Rate, 2);
  Finish(finisher, mix);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::isfinite(mix[i]));
    EXPECT_LE(std::fabs(mix[i]), 0.8913f);
  }
  EXPECT_EQ(mix[0], 0.0f) << "NaN is silence";
  EXPECT_GT(mix[2], 0.0f);
  EXPECT_LT(mix[3], 0.0f);
  // A second later everything is as before: nothing stuck.
  std::vector<float> later = Sine(440, 0.4, 2.0);
  const std::vector<float> expected(later.begin() + 2 * Rate, later.end());
  Finish(finisher, later);
  EXPECT_EQ(std::vector<float>(later.begin() + 2 * Rate, later.end()), expected);
}

TEST(MixFinisher, VolumeFollowsTheSquareOfItsShare) {
  const std::pair<int, float> steps[] = {{100, 1.0f}, {90, 0.81f}, {50, 0.25f}, {10, 0.01f},
                                         {0, 0.0f},   {150, 1.0f}, {-20, 0.0f}};
  for (const auto& [percent, gain] : steps) EXPECT_FLOAT_EQ(VolumeGain(percent), gain) << percent;
}

TEST(MixFinisher, VolumeAndMuteStepsScaleTheMixWithoutAClick) {
  MixFinisher finisher(Rate, 2);
  // A steady level makes a click easy to see: any jump from one frame to
  // the next.
  auto run = [&](float level, double seconds, float* largest_jump) {
    std::vector<float> s(2 * static_cast<std::size_t>(seconds * Rate), level);
    Finish(finisher, s);
    for (std::size_t i = 2; i < s.size(); ++i)
      *largest_jump = std::max(*largest_jump, std::fabs(s[i] - s[i - 2]));
    return s.back();
  };
  float jump = 0;
  EXPECT_EQ(run(0.4f, 0.1, &jump), 0.4f);
  finisher.SetGain(VolumeGain(50));
  EXPECT_FLOAT_EQ(run(0.4f, 0.2, &jump), 0.1f);
  finisher.SetGain(0.0f);  // muted
  EXPECT_EQ(run(0.4f, 0.2, &jump), 0.0f);
  finisher.SetGain(VolumeGain(50));  // unmuted
  EXPECT_FLOAT_EQ(run(0.4f, 0.2, &jump), 0.1f);
  // A glide of about 10 ms: the steps above come to at most 0.4 x 1/220 a frame.
  EXPECT_LT(jump, 0.003f);
  EXPECT_GT(jump, 0.0f);
}

// A finisher read back from a moment saved in the middle of a pile-up and a
// volume glide finishes the rest of the mix sample for sample as the one it
// was saved from; a moment it could never have been in is refused.
TEST(MixFinisher, ReadBackFromASavedMomentItGoesOnSampleForSample) {
  MixFinisher original(Rate, 2);
  std::vector<float> loud = Sine(440, 3.0, 0.1);
  original.SetGain(0.3f);
  std::vector<float> first(loud.begin(), loud.begin() + 200);
  original.Process(first);
  std::vector<std::uint8_t> bytes(64);
  StateWriter writer(bytes);
  original.VisitState(writer);

  MixFinisher copy(Rate, 2);
  StateReader reader(std::span<const std::uint8_t>(bytes).first(writer.size()));
  copy.VisitState(reader);
  ASSERT_TRUE(reader.done());
  std::vector<float> rest(loud.begin() + 200, loud.end());
  std::vector<float> rest_copy = rest;
  Finish(original, rest);
  Finish(copy, rest_copy);
  EXPECT_EQ(rest_copy, rest);

  bytes[0] = 0x00;  // the target gain becomes a NaN
  bytes[1] = 0x00;
  bytes[2] = 0xC0;
  bytes[3] = 0x7F;
  MixFinisher refused(Rate, 2);
  StateReader bad(std::span<const std::uint8_t>(bytes).first(writer.size()));
  refused.VisitState(bad);
  EXPECT_FALSE(bad.ok());
}

}  // namespace
}  // namespace pakumo
