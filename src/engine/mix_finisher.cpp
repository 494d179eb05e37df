#include "engine/mix_finisher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pakumo {

MixFinisher::MixFinisher(int rate, int channels)
    : channels_(channels < 1 ? 1 : channels),
      hold_frames_(rate * 30 / 1000),
      release_(static_cast<float>(std::exp(-1.0 / (0.150 * rate)))),
      glide_(static_cast<float>(1.0 - std::exp(-1.0 / (0.010 * rate)))) {}

void MixFinisher::Process(std::span<float> samples) {
  constexpr float Knee = Ceiling - Threshold;
  const float target = target_.load(std::memory_order_relaxed);
  const std::size_t channels = static_cast<std::size_t>(channels_);
  for (std::size_t at = 0; at + channels <= samples.size(); at += channels) {
    float* frame = samples.data() + at;
    if (gain_ != target) {
      gain_ += (target - gain_) * glide_;
      if (std::fabs(target - gain_) < 1e-4f) gain_ = target;  // -80 dB from it: there
    }
    float peak = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) {
      float x = frame[c];
      // A broken voice must not silence or deafen the rest for good: NaN
      // counts as silence, infinities and absurd values as the largest.
      if (!(x >= -Largest && x <= Largest)) x = x > 0 ? Largest : x < 0 ? -Largest : 0.0f;
      x *= gain_;
      frame[c] = x;
      peak = std::max(peak, std::fabs(x));
    }
    if (peak >= peak_) {
      peak_ = peak;
      hold_left_ = hold_frames_;
    } else if (hold_left_ > 0) {
      --hold_left_;
    } else {
      peak_ = peak + (peak_ - peak) * release_;
    }
    if (peak_ <= Threshold) {
      peak_ = 0.0f;  // below the threshold its value does not matter
      continue;
    }
    const float u = (peak_ - Threshold) / Knee;
    const float scale = (Threshold + Knee * u / (1.0f + u)) / peak_;
    for (std::size_t c = 0; c < channels; ++c) frame[c] *= scale;
  }
}

float VolumeGain(int percent) {
  const float share = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  return share * share;
}

}  // namespace pakumo
