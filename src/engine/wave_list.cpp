#include "engine/wave_list.h"

#include <cstddef>

namespace pakumo {

WaveList::WaveList(VoiceDevice* device, int item_count)
    : device_(device), voices_(static_cast<std::size_t>(item_count > 0 ? item_count : 0)) {}

void WaveList::Play(int item) {
  // The play is part of what the game did, heard or not.
  if (observer_ != nullptr) observer_->OnSound(item);
  if (device_ == nullptr || !device_->ready()) return;
  if (item < 0 || static_cast<std::size_t>(item) >= voices_.size()) return;

  std::vector<int>& voices = voices_[static_cast<std::size_t>(item)];
  int chosen = -1;
  for (const int voice : voices) {
    if (!device_->IsSounding(voice)) {
      chosen = voice;
      break;
    }
  }
  if (chosen < 0) {
    // Every voice is busy: one more, without limit, so nothing is cut off.
    chosen = device_->CreateVoice(item);
    if (chosen < 0) return;  // the device could not make one
    voices.push_back(chosen);
  }
  device_->Restart(chosen);
}

int WaveList::VoiceCount(int item) const {
  if (item < 0 || static_cast<std::size_t>(item) >= voices_.size()) return 0;
  return static_cast<int>(voices_[static_cast<std::size_t>(item)].size());
}

}  // namespace pakumo
