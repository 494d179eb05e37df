// The two tunes: each loops while its scene lasts and is silent elsewhere.
#include "game/audio/audio.h"

namespace pakumo {

void StartTune(Game& g, std::string_view tune) {
  g.audio.tunes.push_back({MusicOp::Open, tune, false});
  g.audio.tunes.push_back({MusicOp::Play, {}, false});
  // Play asks for a notice by itself; the value set here makes the first
  // replay ask as well, and every replay after it again by default.
  g.audio.tunes.push_back({MusicOp::Notify, {}, true});
}

void StopMusic(Game& g) {
  // The stop asks for no notice of its own; the interrupted play's notice
  // finds a scene without music and is ignored.
  g.audio.tunes.push_back({MusicOp::Notify, {}, false});
  g.audio.tunes.push_back({MusicOp::Stop, {}, false});
  g.audio.tunes.push_back({MusicOp::Close, {}, false});
}

void TuneEnded(Game& g) {
  if (g.s.Scene == SceneTitle || g.s.Scene == ScenePlay)
    g.audio.tunes.push_back({MusicOp::Play, {}, false});
}

void PlaySound(Game& g, int sound) { g.audio.sounds.push_back(sound); }

}  // namespace pakumo
