// Sound effects by index. Each item keeps its own list of voices: a play takes
// the first voice that is not sounding and makes a new one when all are busy,
// so a sound played again while it sounds overlaps itself.
#pragma once

#include <vector>

#include "engine/trace_observer.h"

namespace pakumo {

// Where voices sound. A backend without sound output reports !ready().
class VoiceDevice {
 public:
  virtual ~VoiceDevice() = default;
  virtual bool ready() const = 0;
  // A new voice holding item's sound; returns its handle.
  virtual int CreateVoice(int item) = 0;
  virtual bool IsSounding(int voice) const = 0;
  // Stops the voice, rewinds it and plays it once, centred, full volume.
  virtual void Restart(int voice) = 0;
};

class WaveList {
 public:
  WaveList(VoiceDevice* device, int item_count);
  void Play(int item);
  int VoiceCount(int item) const;
  void set_observer(TraceObserver* observer) { observer_ = observer; }

 private:
  VoiceDevice* device_;
  std::vector<std::vector<int>> voices_;
  TraceObserver* observer_ = nullptr;
};

}  // namespace pakumo
