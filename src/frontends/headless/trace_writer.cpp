/*
 * Builds one JSON object a tick, each on its own line, from the game state and the calls observed
 * since the previous line. The On... handlers append finished JSON items to three buffers, for
 * drawing, sound and music; WriteTick places them after the state fields and empties them. A
 * tick's calls must therefore all arrive before its WriteTick. After a failed write nothing more
 * reaches the file, and WriteTick keeps returning false.
 */
#include "frontends/headless/trace_writer.h"

#include <charconv>

namespace pakumo {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative; unsigned, they compare correctly and
    // give valid indexes into hex.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

// Takes ownership of the file, which may be null when no trace is wanted. The buffers are reserved
// once and reused, so ordinary ticks seldom need to allocate.
TraceWriter::TraceWriter(std::FILE* file) : file_(file) {
  draw_.reserve(1 << 16);
  sound_.reserve(256);
  music_.reserve(256);
  line_.reserve(1 << 17);
}

TraceWriter::~TraceWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceWriter::AppendInt(std::string& out, long value) {
  // Room to spare: a 64-bit long takes at most 20 characters with its sign. to_chars writes no
  // terminator, hence the append up to end.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void TraceWriter::BeginItem(std::string& list) {
  // The comma goes before each item but the first, so a list is valid JSON between the brackets at
  // any moment. Every handler must call this before it appends.
  if (!list.empty()) list += ',';
}

void TraceWriter::OnFill(Rgb c) {
  BeginItem(draw_);
  draw_ += "[\"fill\",";
  AppendInt(draw_, c.r);
  draw_ += ',';
  AppendInt(draw_, c.g);
  draw_ += ',';
  AppendInt(draw_, c.b);
  draw_ += ']';
}

void TraceWriter::OnPic(int index, int pattern, int x, int y) {
  BeginItem(draw_);
  draw_ += "[\"pic\"";
  // The order of the values is the trace format: readers know them by position alone.
  for (int v : {index, pattern, x, y}) {
    draw_ += ',';
    AppendInt(draw_, v);
  }
  draw_ += ']';
}

void TraceWriter::OnWave(int index, int pattern, int x, int y, int w, int h, int amplitude,
                         int wavelength, int phase) {
  BeginItem(draw_);
  draw_ += "[\"wave\"";
  for (int v : {index, pattern, x, y, w, h, amplitude, wavelength, phase}) {
    draw_ += ',';
    AppendInt(draw_, v);
  }
  draw_ += ']';
}

void TraceWriter::OnEllipse(int x1, int y1, int x2, int y2, Rgb pen) {
  BeginItem(draw_);
  draw_ += "[\"ellipse\"";
  // A braced list in a range-for needs one element type, so the colour parts are made int like the
  // coordinates.
  for (int v : {x1, y1, x2, y2, int{pen.r}, int{pen.g}, int{pen.b}}) {
    draw_ += ',';
    AppendInt(draw_, v);
  }
  draw_ += ']';
}

void TraceWriter::OnFlood(int x, int y, Rgb c) {
  BeginItem(draw_);
  draw_ += "[\"flood\"";
  for (int v : {x, y, int{c.r}, int{c.g}, int{c.b}}) {
    draw_ += ',';
    AppendInt(draw_, v);
  }
  draw_ += ']';
}

void TraceWriter::OnText(int x, int y, std::string_view text) {
  BeginItem(draw_);
  draw_ += "[\"text\",";
  AppendInt(draw_, x);
  draw_ += ',';
  AppendInt(draw_, y);
  draw_ += ',';
  AppendJsonString(draw_, text);
  draw_ += ']';
}

void TraceWriter::OnSound(int index) {
  BeginItem(sound_);
  AppendInt(sound_, index);
}

// Only Open records the name and only Notify the flag; the other operations ignore both.
void TraceWriter::OnMusic(MusicOp op, std::string_view name, bool flag) {
  BeginItem(music_);
  switch (op) {
    case MusicOp::Open:
      music_ += "[\"open\",";
      AppendJsonString(music_, name);
      music_ += ']';
      break;
    case MusicOp::Play: music_ += "[\"play\"]"; break;
    case MusicOp::Notify: music_ += flag ? "[\"notify\",true]" : "[\"notify\",false]"; break;
    case MusicOp::Stop: music_ += "[\"stop\"]"; break;
    case MusicOp::Close: music_ += "[\"close\"]"; break;
  }
}

// Returns false once any write has failed. With a null file it writes nothing and returns true,
// but still empties the buffers so they cannot grow from tick to tick.
bool TraceWriter::WriteTick(long tick, int input, const GameState& s) {
  std::string& o = line_;
  o.clear();
  // Each of the three helpers leaves a trailing comma, which the code after the last field relies
  // on. Names go in unescaped, so they must be plain literals.
  auto field = [&](const char* name, long value) {
    o += '"';
    o += name;
    o += "\":";
    AppendInt(o, value);
    o += ',';
  };
  auto slots = [&](const char* name, const auto& array) {
    o += '"';
    o += name;
    o += "\":[";
    // These arrays count from 1, so element 1 comes first in the JSON list and size() is the last
    // valid index.
    for (int i = 1; i <= array.size(); ++i) {
      if (i > 1) o += ',';
      AppendInt(o, static_cast<long>(array[i]));
    }
    o += "],";
  };
  auto text = [&](const char* name, const ShortString& value) {
    o += '"';
    o += name;
    o += "\":";
    AppendJsonString(o, value.view());
    o += ',';
  };

  o += "{\"tick\":";
  AppendInt(o, tick);
  o += ",\"input\":";
  AppendInt(o, input);
  o += ",\"seed\":";
  AppendInt(o, static_cast<long>(s.Seed));
  o += ",\"state\":{";
  field("PlayerX", s.PlayerX);
  field("PlayerY", s.PlayerY);
  field("PlayerPattern", s.PlayerPattern);
  field("Jumping", s.Jumping);
  field("FacingLeft", s.FacingLeft);
  field("Stamina", s.Stamina);
  field("StaminaMax", s.StaminaMax);
  field("SceneTick", s.SceneTick);
  field("PhaseCursor", s.PhaseCursor);
  field("JumpSpeed", s.JumpSpeed);
  field("Exhausted", s.Exhausted);
  slots("FruitX", s.FruitX);
  slots("FruitY", s.FruitY);
  slots("ReleaseTick", s.ReleaseTick);
  slots("FruitActive", s.FruitActive);
  field("BonusX", s.BonusX);
  field("BonusY", s.BonusY);
  field("ExtraLifeX", s.ExtraLifeX);
  field("ExtraLifeY", s.ExtraLifeY);
  field("ActorX", s.ActorX);
  field("ActorY", s.ActorY);
  field("EatenCount", s.EatenCount);
  field("BonusActive", s.BonusActive);
  field("ExtraLifeActive", s.ExtraLifeActive);
  field("Lives", s.Lives);
  field("TransitionTick", s.TransitionTick);
  field("ShutterStep", s.ShutterStep);
  field("Scene", s.Scene);
  field("Transition", s.Transition);
  field("StuckCount", s.StuckCount);
  field("Score", s.Score);
  field("HighScore", s.HighScore);
  text("ScoreDigits", s.ScoreDigits);
  text("HighScoreDigits", s.HighScoreDigits);
  slots("StuckDX", s.StuckDX);
  slots("StuckDY", s.StuckDY);
  slots("StuckAge", s.StuckAge);
  slots("StuckActive", s.StuckActive);
  field("ShowFps", s.ShowFps);
  // Turns the comma after the last field into the brace that closes "state". Whatever field comes
  // last must end in a comma, or this would overwrite part of its value.
  o.back() = '}';
  o += ",\"draw\":[";
  o += draw_;
  o += "],\"sound\":[";
  o += sound_;
  o += "],\"music\":[";
  o += music_;
  o += "]}";

  // Emptied even when the write below fails, so that the next line holds its own tick's calls
  // alone.
  draw_.clear();
  sound_.clear();
  music_.clear();
  if (file_ != nullptr && !failed_) {
    // The newline is written only after the whole object went out, and a short count or EOF sets
    // failed_ for good.
    if (std::fwrite(o.data(), 1, o.size(), file_) != o.size() || std::fputc('\n', file_) == EOF)
      failed_ = true;
  }
  return !failed_;
}

}  // namespace pakumo
