// Sound effects: played once, never waited for, overlapping when repeated.
#include "game/audio/audio.h"

namespace pakumo {

void PlaySound(Game& g, int sound) { g.wave->Play(sound); }

}  // namespace pakumo
