/*
 * Sets up one empty voice list per sound, none for a negative count, and reports 0 voices for
 * unknown sounds.
 */
#include "engine/voice_list.h"

namespace pakumo {

VoiceList::VoiceList(int sound_count)
    : voices_(static_cast<std::size_t>(sound_count > 0 ? sound_count : 0)) {}

int VoiceList::VoiceCount(int sound) const {
  if (sound < 0 || static_cast<std::size_t>(sound) >= voices_.size()) return 0;
  return static_cast<int>(voices_[static_cast<std::size_t>(sound)].size());
}

}  // namespace pakumo
