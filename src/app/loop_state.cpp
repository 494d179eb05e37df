#include "app/loop_state.h"

namespace pakumo {

void PlayerLoop::StateRead() {
  // The pause notice, or the eat key's on the title, as the moment read
  // back has them; a volume notice of now stays its time.
  if (!timed_notice_) ShowStandingNotice();
}

}  // namespace pakumo
