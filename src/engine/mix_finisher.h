// What is done to the finished mix of a game's sounds before it is heard,
// as plain arithmetic on float samples: the master volume, its glide and a
// soft limiter. A frontend only hooks it into its mixer (SDL_mixer's post-mix
// hook, say) and sets the gain from the player's volume and mute.
#pragma once

#include <atomic>
#include <span>

namespace pakumo {

// The last step of every mixed block, on the audio thread: the master volume,
// then a soft limiter. The mixer adds the voices in floating point, so a
// pile-up of effects over the tune may go past full scale; the limiter brings
// the whole mix down, smoothly and for as long as the pile-up lasts, so that
// every voice still sounds and nothing clips.
//
// The limiter follows the mix's peak (at once on the way up, held 30 ms, then
// let go with a time constant of 150 ms) and, while that peak is above
// Threshold, scales the mix so that the peak comes out on a soft knee that
// starts with the signal's own slope at Threshold and bends towards Ceiling,
// which it never reaches:
//   out_peak = T + (C - T) * u / (1 + u),  u = (peak - T) / (C - T).
// Below Threshold the samples pass untouched. It allocates nothing and costs a
// few operations per frame.
class MixFinisher {
 public:
  static constexpr float Threshold = 0.708f;  // -3 dBFS
  static constexpr float Ceiling = 0.891f;    // -1 dBFS
  static constexpr float Largest = 64.0f;     // any louder input counts as this (64 voices)

  MixFinisher(int rate, int channels);

  // The master gain (0 to 1), reached over about 10 ms so that a step does
  // not click. May be called from any thread.
  void SetGain(float gain) { target_.store(gain, std::memory_order_relaxed); }

  // Scales and limits interleaved frames of the finisher's channels in place.
  void Process(std::span<float> samples);

  // The gain on its way and the limiter's hold, saved and read back with the
  // rest of a moment (engine/state_bytes.h), so the mix goes on as it was.
  template <typename Fields>
  void VisitState(Fields& fields) {
    float target = target_.load(std::memory_order_relaxed);
    fields(target);
    fields(gain_);
    fields(peak_);
    fields(hold_left_);
    fields.Check(target >= 0.0f && target <= 1.0f && gain_ >= 0.0f && gain_ <= 1.0f &&
                 peak_ >= 0.0f && peak_ <= Largest && hold_left_ >= 0 &&
                 hold_left_ <= hold_frames_);
    target_.store(target, std::memory_order_relaxed);
  }

 private:
  std::atomic<float> target_{1.0f};
  int channels_;
  int hold_frames_;
  float release_;  // the share of the peak's excess kept from one frame to the next
  float glide_;    // the share of the way to the target gain gone each frame
  float gain_ = 1.0f;
  float peak_ = 0.0f;  // followed peak; 0 whenever it is below Threshold
  int hold_left_ = 0;
};

// The master gain for a volume in percent (0 to 100; outside, the nearest
// end): the square of the share, so that equal steps sound like equal steps
// (50 % is a quarter of the amplitude, -12 dB).
float VolumeGain(int percent);

}  // namespace pakumo
