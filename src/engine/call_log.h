// Every drawing call, sound effect and tune operation, written down in the
// trace's own words as it happens: ["pic",3,0,10,20], 4, ["open","x.mid"].
// The headless trace writes these lists out once a tick; tests read them.
// Nothing records when no log is attached, so an untraced tick pays nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour.h"

namespace pakumo {

enum class MusicOp : std::uint8_t { Open, Play, Notify, Stop, Close };

class CallLog {
 public:
  // Room for the busiest tick up front, so recording never allocates.
  CallLog();

  void Fill(Rgb colour);
  void Pic(int index, int pattern, int x, int y);
  void Wave(int index, int pattern, int x, int y, int w, int h, int amplitude, int wavelength,
            int phase);
  void Ellipse(int x1, int y1, int x2, int y2, Rgb pen);
  void Flood(int x, int y, Rgb colour);
  void Text(int x, int y, std::string_view text);
  void Sound(int index);
  // name is the tune's file name for Open; flag is the value for Notify.
  void Music(MusicOp op, std::string_view name = {}, bool flag = false);

  // The lists as the trace writes them between its brackets, items separated
  // by commas.
  const std::string& draw() const { return draw_; }
  const std::string& sound() const { return sound_; }
  const std::string& music() const { return music_; }
  void Clear();

  // The items of one list, each on its own: Items(log.draw()) gives
  // {"[\"fill\",255,255,255]", "[\"pic\",0,0,0,0]"}.
  static std::vector<std::string> Items(std::string_view list);

 private:
  void Numbers(std::string& list, std::string_view head, std::initializer_list<int> values);

  std::string draw_, sound_, music_;
};

// A string as a JSON string: quoted, with quotes, backslashes and bytes
// outside printable ASCII escaped.
void AppendJsonString(std::string& out, std::string_view text);

// The decimal digits of a number.
void AppendNumber(std::string& out, std::int64_t value);

}  // namespace pakumo
