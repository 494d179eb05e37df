// The one recorder of the tests: what a game drew, played and asked of the
// tune player, in the trace's own words, so that an expected call reads as it
// does in a trace file:
//
//   ["pic",3,0,10,20]   ["fill",255,255,255]   4   ["open","pakumo_game.mid"]
//
// Drawing calls come from the surface's call log; sounds and tune operations
// from the requests the game left in g.audio, taken as they are read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/call_log.h"
#include "game/core/game.h"

namespace pakumo::testing {

class Recorder {
 public:
  explicit Recorder(Game& g) : g_(g) { g_.surface.set_log(&log_); }
  ~Recorder() { g_.surface.set_log(nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<std::string> Draws() const { return CallLog::Items(log_.draw()); }
  // The drawing calls of one kind: Draws("pic"), Draws("flood").
  std::vector<std::string> Draws(std::string_view kind) const {
    std::vector<std::string> out;
    const std::string head = "[\"" + std::string(kind) + "\"";
    for (std::string& item : Draws())
      if (item.starts_with(head)) out.push_back(std::move(item));
    return out;
  }
  // The pattern draws of one picture.
  std::vector<std::string> Pics(int picture) const {
    std::vector<std::string> out;
    const std::string head = "[\"pic\"," + std::to_string(picture) + ",";
    for (std::string& item : Draws())
      if (item.starts_with(head)) out.push_back(std::move(item));
    return out;
  }
  std::vector<std::string> Sounds() {
    Collect();
    return CallLog::Items(log_.sound());
  }
  std::vector<std::string> Music() {
    Collect();
    return CallLog::Items(log_.music());
  }
  // Forgets everything recorded so far.
  void Clear() {
    Collect();
    log_.Clear();
  }

 private:
  void Collect() {
    for (const int sound : g_.audio.sounds) log_.Sound(sound);
    for (const TuneRequest& r : g_.audio.tunes) log_.Music(r.op, r.tune, r.notify);
    g_.audio.Clear();
  }

  Game& g_;
  CallLog log_;
};

// A pattern draw in the trace's words, for expectations made in a loop.
inline std::string PicCall(int picture, int pattern, int x, int y) {
  return "[\"pic\"," + std::to_string(picture) + "," + std::to_string(pattern) + "," +
         std::to_string(x) + "," + std::to_string(y) + "]";
}

}  // namespace pakumo::testing
