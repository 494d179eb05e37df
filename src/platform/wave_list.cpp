// (being written)
#include "platform/wave_list.h"
namespace pakumo {
WaveList::WaveList(VoiceDevice* device, int item_count)
    : device_(device), voices_(static_cast<std::size_t>(item_count)) {}
void WaveList::Play(int item) {
  if (observer_) observer_->OnSound(item);
}
// item must lie from 0 to item_count - 1: the cast turns a negative one into a huge index.
int WaveList::VoiceCount(int item) const { return static_cast<int>(voices_[static_cast<std::size_t>(item)].size()); }
}  // namespace pakumo
