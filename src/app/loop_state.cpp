#include "app/loop_state.h"

namespace pakumo {

void PlayerLoop::StateRead() {
  // The sound device was read back with the moment, held or not as it was.
  sound_holds_ = sound_held();
  // The pause notice, or the eat key's on the title, as the moment read
  // back has them; a volume notice of now stays its time.
  if (!timed_notice_) ShowStandingNotice();
}

}  // namespace pakumo
