// The figures of a captured mix (bench/measure_mix.sh), and the limiter's
// cost on it.
//
//   pakumo_mix_stats CAPTURE TUNE_TICK BANG_TICK END_TICK [s16|f32]
//   pakumo_mix_stats --limiter-cost CAPTURE [s16|f32]
//
// CAPTURE is what SDL's disk audio driver wrote: raw interleaved stereo at
// 22050 Hz, 16-bit or 32-bit float samples (told apart from the data unless
// given). TUNE_TICK is the tick that starts the game tune and the start
// jingle, BANG_TICK the first explosion's, END_TICK the stage's end; the
// capture is aligned to the game by those two sounds (see FindAnchors).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/mix_finisher.h"

namespace {

constexpr int Rate = 22050;
constexpr int PerSecond = 90;            // blocks, the unit of every search:
constexpr int Block = Rate / PerSecond;  // 245 frames, 11 ms
constexpr double TickSeconds = 0.05;

struct Capture {
  std::vector<float> samples;  // interleaved left, right; full scale is 1
  bool is_float = false;
  std::size_t frames() const { return samples.size() / 2; }
};

// A float capture holds, for every nonzero sample of real audio, a value of
// a few units at most; 16-bit samples read as floats give NaNs and huge
// values as soon as a right-hand sample is negative.
bool LooksLikeFloat(const std::vector<char>& bytes) {
  const std::size_t count = bytes.size() / 4;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < count; ++i) {
    float v;
    std::memcpy(&v, bytes.data() + 4 * i, 4);
    if (!(std::fabs(v) <= 16.0f)) ++odd;
  }
  return odd * 1000 < count + 1;
}

bool Load(const char* path, const char* format, Capture& capture) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  capture.is_float = format != nullptr ? std::strcmp(format, "f32") == 0 : LooksLikeFloat(bytes);
  if (capture.is_float) {
    capture.samples.resize(bytes.size() / 8 * 2);
    std::memcpy(capture.samples.data(), bytes.data(), capture.samples.size() * 4);
  } else {
    capture.samples.resize(bytes.size() / 4 * 2);
    for (std::size_t i = 0; i < capture.samples.size(); ++i) {
      std::int16_t v;
      std::memcpy(&v, bytes.data() + 2 * i, 2);
      capture.samples[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  return true;
}

// Where SDL's conversion to 16 bits (or the 16-bit mix itself) gives the
// largest value there is.
bool AtFullScale(const Capture& c, float v) {
  return c.is_float ? std::fabs(v) >= 1.0f : (v >= 32767.0f / 32768.0f || v <= -1.0f);
}

double Db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -199.0; }

// Mean square of each block, both channels together.
std::vector<double> BlockPower(const Capture& c) {
  std::vector<double> power(c.frames() / Block);
  for (std::size_t b = 0; b < power.size(); ++b) {
    double sum = 0;
    for (std::size_t i = 2 * b * Block; i < 2 * (b + 1) * Block; ++i)
      sum += static_cast<double>(c.samples[i]) * c.samples[i];
    power[b] = sum / (2 * Block);
  }
  return power;
}

double MeanPower(const std::vector<double>& power, std::size_t from, std::size_t to) {
  to = std::min(to, power.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t b = from; b < to; ++b) sum += power[b];
  return sum / static_cast<double>(to - from);
}

struct Anchors {
  double tune = -1;  // seconds of capture where the game tune and the start jingle begin
  double bang = -1;  // where the first explosion begins
};

// The median of the blocks' power in [from, to): the tune's own level, which
// a short sound now and then does not move.
double MedianPower(const std::vector<double>& power, std::size_t from, std::size_t to) {
  to = std::min(to, power.size());
  if (from >= to) return 0;
  std::vector<double> some(power.begin() + static_cast<long>(from),
                           power.begin() + static_cast<long>(to));
  std::nth_element(some.begin(), some.begin() + static_cast<long>(some.size() / 2), some.end());
  return some[some.size() / 2];
}

// The game tune and the start jingle begin at the same tick, after the
// title tune has stopped and the iris has run for seconds in silence: the
// first sound after at least 3 s of silence that follows a sound. The first
// explosion is sought within 10 s of where the game's clock puts it (a busy
// machine makes the game run late): the first block 10 dB louder than the
// tune around it (the median of the 3 s before), where the half second
// that follows is 8 dB louder too. An eat is over in 50 ms, and even fast
// eating stays within a few dB of the tune over half a second.
Anchors FindAnchors(const Capture& c, const std::vector<double>& power, int tune_tick,
                    int bang_tick) {
  Anchors a;
  const std::size_t quiet_needed = 3 * Rate;
  std::size_t quiet = 0;
  bool heard = false;
  for (std::size_t f = 0; f < c.frames(); ++f) {
    const bool loud =
        std::fabs(c.samples[2 * f]) >= 0.003f || std::fabs(c.samples[2 * f + 1]) >= 0.003f;
    if (!loud) {
      ++quiet;
      continue;
    }
    if (heard && quiet >= quiet_needed) {
      a.tune = static_cast<double>(f) / Rate;
      break;
    }
    heard = true;
    quiet = 0;
  }
  if (a.tune < 0) return a;
  const double expected = a.tune + (bang_tick - tune_tick) * TickSeconds;
  const auto first = static_cast<std::size_t>(std::max(0.0, (expected - 10) * PerSecond));
  const auto last = static_cast<std::size_t>((expected + 10) * PerSecond);
  for (std::size_t b = std::max<std::size_t>(first, 3 * PerSecond);
       b < std::min(last, power.size()); ++b) {
    // -40 dBFS at least, should the tune be missing.
    const double tune = std::max(MedianPower(power, b - 3 * PerSecond, b), 1e-4);
    if (power[b] > 10 * tune && MeanPower(power, b, b + PerSecond / 2) > 6.3 * tune) {
      a.bang = static_cast<double>(b) / PerSecond;
      break;
    }
  }
  return a;
}

int Figures(const Capture& c, int tune_tick, int bang_tick, int end_tick) {
  const std::vector<double> power = BlockPower(c);
  const Anchors a = FindAnchors(c, power, tune_tick, bang_tick);
  std::printf("capture: %.1f s, stereo %s\n", static_cast<double>(c.frames()) / Rate,
              c.is_float ? "32-bit float" : "16-bit");
  if (a.tune < 0 || a.bang < 0) {
    std::fprintf(stderr, "mix_stats: can't find the %s in the capture\n",
                 a.tune < 0 ? "start jingle" : "first explosion");
    return 1;
  }
  // Seconds of capture per second of game: the disk driver writes a block
  // of 1024 frames (46.44 ms) every 46 ms plus the time it takes to mix.
  const double pace = (a.bang - a.tune) / ((bang_tick - tune_tick) * TickSeconds);
  const double end = a.bang + (end_tick - bang_tick) * TickSeconds * pace;
  auto tick_at = [&](double t) { return tune_tick + (t - a.tune) / pace / TickSeconds; };
  std::printf(
      "alignment: start jingle (tick %d) at %.2f s, first explosion (tick %d) at %.2f s;\n"
      "  %.4f s of capture a second of game; stage end (tick %d) at %.2f s\n",
      tune_tick, a.tune, bang_tick, a.bang, pace, end_tick, end);

  float peak[2] = {0, 0};
  long full[2] = {0, 0};
  // Full-scale samples by part of the game: the start jingle (its 2 s), the
  // explosions to the stage's end, the rest of the stage, outside the stage.
  long by_part[4] = {0, 0, 0, 0};
  for (std::size_t f = 0; f < c.frames(); ++f) {
    const double t = static_cast<double>(f) / Rate;
    const int part = t < a.tune || t >= end ? 3 : t < a.tune + 2 ? 0 : t >= a.bang ? 1 : 2;
    for (int ch = 0; ch < 2; ++ch) {
      const float v = c.samples[2 * f + static_cast<std::size_t>(ch)];
      peak[ch] = std::max(peak[ch], std::fabs(v));
      if (AtFullScale(c, v)) {
        ++full[ch];
        ++by_part[part];
      }
    }
  }
  std::printf("peak: %.2f dBFS left, %.2f dBFS right\n", Db(peak[0]), Db(peak[1]));
  std::printf(
      "full-scale samples: %ld left, %ld right (start jingle %ld, explosions to the stage's "
      "end %ld, rest of the stage %ld, outside the stage %ld)\n",
      full[0], full[1], by_part[0], by_part[1], by_part[2], by_part[3]);

  // The loudest second: every window of a second, a block apart.
  double loudest = 0;
  std::size_t loudest_at = 0;
  for (std::size_t b = 0; b + PerSecond <= power.size(); ++b) {
    const double p = MeanPower(power, b, b + PerSecond);
    if (p > loudest) {
      loudest = p;
      loudest_at = b;
    }
  }
  const double loudest_t = static_cast<double>(loudest_at) / PerSecond;
  std::printf("loudest second: %.2f dBFS RMS, from %.2f s (tick %.0f)\n", Db(std::sqrt(loudest)),
              loudest_t, tick_at(loudest_t));

  // The stage's seconds one after the other, and their median.
  std::vector<double> seconds;
  const auto stage_end = static_cast<std::size_t>(end * PerSecond);
  for (auto b = static_cast<std::size_t>(a.tune * PerSecond); b + PerSecond <= stage_end;
       b += PerSecond)
    seconds.push_back(Db(std::sqrt(MeanPower(power, b, b + PerSecond))));
  std::sort(seconds.begin(), seconds.end());
  if (!seconds.empty()) {
    std::printf("stage seconds: median %.2f dBFS RMS, quietest %.2f, loudest %.2f (%zu s)\n",
                seconds[seconds.size() / 2], seconds.front(), seconds.back(), seconds.size());
  }
  return 0;
}

// The limiter run over the capture block by block as the mixer hands it
// over, as it stands and driven 12 dB harder (limiting nearly all the time):
// CPU time per second of audio.
int LimiterCost(const Capture& c) {
  const double audio_seconds = static_cast<double>(c.frames()) / Rate;
  std::printf("limiter over %.1f s of capture in blocks of 1024 frames:\n", audio_seconds);
  for (const float drive : {1.0f, 4.0f}) {
    std::vector<double> costs;
    for (int round = 0; round < 7; ++round) {
      std::vector<float> work(c.samples);
      for (float& v : work) v *= drive;
      pakumo::MixFinisher finisher(Rate, 2);
      timespec start{}, stop{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
      for (std::size_t at = 0; at < work.size(); at += 2048) {
        const std::size_t n = std::min<std::size_t>(2048, work.size() - at);
        finisher.Process(std::span<float>(work.data() + at, n));
      }
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stop);
      // Keeps the work from being optimised away.
      if (work[work.size() / 2] > 1e30f) std::puts("");
      costs.push_back(static_cast<double>(stop.tv_sec - start.tv_sec) * 1e9 +
                      static_cast<double>(stop.tv_nsec - start.tv_nsec));
    }
    std::sort(costs.begin(), costs.end());
    const double per_second = costs[costs.size() / 2] / audio_seconds;
    std::printf("  %s: %.1f us of CPU per second of audio (%.4f %% of one core), median of 7\n",
                drive == 1.0f ? "as captured" : "driven +12 dB", per_second / 1e3,
                per_second / 1e7);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--limiter-cost") == 0) {
    Capture c;
    if (!Load(argv[2], argc > 3 ? argv[3] : nullptr, c)) {
      std::fprintf(stderr, "mix_stats: can't read %s\n", argv[2]);
      return 2;
    }
    return LimiterCost(c);
  }
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: pakumo_mix_stats CAPTURE TUNE_TICK BANG_TICK END_TICK [s16|f32]\n"
                 "       pakumo_mix_stats --limiter-cost CAPTURE [s16|f32]\n");
    return 2;
  }
  Capture c;
  if (!Load(argv[1], argc > 5 ? argv[5] : nullptr, c)) {
    std::fprintf(stderr, "mix_stats: can't read %s\n", argv[1]);
    return 2;
  }
  return Figures(c, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
}
