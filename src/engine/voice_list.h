// The voices of the sound effects. Each sound keeps its own voices: a play
// takes the first of them that is not sounding, and makes a new voice when
// all are busy, without limit. So a sound played again while it sounds
// overlaps itself and is never cut off. Voices are numbered 0, 1, 2, ... in
// the order they are made, whichever sound they belong to.
#pragma once

#include <vector>

namespace pakumo {

class VoiceList {
 public:
  explicit VoiceList(int sound_count);

  // The voice to start `sound` on: the first of its voices for which
  // is_sounding(voice) is false, or a new one. -1 for a sound out of range.
  template <typename IsSounding>
  int Pick(int sound, IsSounding&& is_sounding) {
    if (sound < 0 || static_cast<std::size_t>(sound) >= voices_.size()) return -1;
    std::vector<int>& mine = voices_[static_cast<std::size_t>(sound)];
    for (const int voice : mine)
      if (!is_sounding(voice)) return voice;
    mine.push_back(made_);
    return made_++;
  }

  int VoiceCount(int sound) const;
  // Voices made so far, of every sound.
  int made() const { return made_; }

 private:
  std::vector<std::vector<int>> voices_;
  int made_ = 0;
};

}  // namespace pakumo
