/*
 * Writes drawing, sound and music calls as JSON items into three separate strings. Each item puts
 * the comma before itself, so a list is well formed after every call, and the outer brackets are
 * left to the reader of the list. Items cuts such a list back into its parts.
 */
#include "engine/call_log.h"

#include <charconv>

#include "engine/text_escape.h"

namespace pakumo {
namespace {

void BeginItem(std::string& list) {
  if (!list.empty()) list += ',';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Bytes are escaped one at a time, which keeps the output plain ASCII: a two-byte UTF-8
      // character becomes two escapes.
      out += "\\u00";
      AppendHexDigits(out, byte);
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, std::int64_t value) {
  // The longest value, the most negative 64-bit number, takes 20 characters, so to_chars can't run
  // out of room.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

CallLog::CallLog() {
  draw_.reserve(1 << 16);
  sound_.reserve(256);
  music_.reserve(256);
}

// The head goes in unescaped, so it must hold no quotes, backslashes or control characters.
void CallLog::Numbers(std::string& list, std::string_view head, std::initializer_list<int> values) {
  BeginItem(list);
  list += "[\"";
  list += head;
  list += '"';
  for (const int v : values) {
    list += ',';
    AppendNumber(list, v);
  }
  list += ']';
}

void CallLog::Fill(Rgb c) { Numbers(draw_, "fill", {c.r, c.g, c.b}); }

void CallLog::Pic(int index, int pattern, int x, int y) {
  Numbers(draw_, "pic", {index, pattern, x, y});
}

void CallLog::Wave(int index, int pattern, int x, int y, int w, int h, int amplitude,
                   int wavelength, int phase) {
  Numbers(draw_, "wave", {index, pattern, x, y, w, h, amplitude, wavelength, phase});
}

void CallLog::Ellipse(int x1, int y1, int x2, int y2, Rgb pen) {
  Numbers(draw_, "ellipse", {x1, y1, x2, y2, pen.r, pen.g, pen.b});
}

void CallLog::Flood(int x, int y, Rgb c) { Numbers(draw_, "flood", {x, y, c.r, c.g, c.b}); }

void CallLog::Text(int x, int y, std::string_view text) {
  Numbers(draw_, "text", {x, y});
  // Numbers has already closed the item, so its last bracket becomes a comma: ["text",5,9] grows
  // into ["text",5,9,"HI"].
  draw_.back() = ',';
  AppendJsonString(draw_, text);
  draw_ += ']';
}

void CallLog::Sound(int index) {
  BeginItem(sound_);
  AppendNumber(sound_, index);
}

void CallLog::Music(MusicOp op, std::string_view name, bool flag) {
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

void CallLog::Clear() {
  draw_.clear();
  sound_.clear();
  music_.clear();
}

// Splits only at commas outside quotes and brackets: ["pic",1,2,3,4],["fill",0,0,0] gives two
// items, and an empty list none.
std::vector<std::string> CallLog::Items(std::string_view list) {
  std::vector<std::string> items;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (quoted) {
      // Skips the escaped character, so an escaped quote doesn't end the string.
      if (c == '\\') ++i;
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == ',' && depth == 0) {
      items.emplace_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  // No comma follows the last item, so the loop leaves it to be added here.
  if (!list.empty()) items.emplace_back(list.substr(start));
  return items;
}

}  // namespace pakumo
