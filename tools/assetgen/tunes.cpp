// The two tunes as General MIDI files: a melody written out bar by bar over a
// chord per bar, with bass, accompaniment and drums made from the chords.
// Each tune is a whole number of bars and ends where it began, so it loops.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "generators.h"

namespace assetgen {
namespace {

constexpr int TicksPerQuarter = 480;
constexpr int Eighth = TicksPerQuarter / 2;
constexpr int Bar = 4 * TicksPerQuarter;
constexpr int Drums = 9;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "pakumo_assetgen: %s\n", what.c_str());
  std::exit(1);
}

int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: Fail(std::string("bad note letter ") + letter);
  }
}

// "F#5" -> 78 (C4 = 60).
int ParseNote(const std::string& name) {
  std::size_t i = 0;
  int pc = PitchClass(name.at(i++));
  if (i < name.size() && name[i] == '#')
    ++pc, ++i;
  else if (i < name.size() && name[i] == 'b')
    --pc, ++i;
  return 12 * (std::stoi(name.substr(i)) + 1) + pc;
}

struct Chord {
  int root = 0;  // pitch class
  bool minor = false;
  bool seventh = false;
};

Chord ParseChord(const std::string& s) {
  Chord c;
  std::size_t i = 0;
  c.root = PitchClass(s.at(i++));
  if (i < s.size() && s[i] == '#')
    c.root += 1, ++i;
  else if (i < s.size() && s[i] == 'b')
    c.root += 11, ++i;
  c.root %= 12;
  if (i < s.size() && s[i] == 'm') c.minor = true, ++i;
  if (i < s.size() && s[i] == '7') c.seventh = true, ++i;
  return c;
}

// The chord's notes as offsets from the root.
std::vector<int> ChordTones(const Chord& c) {
  std::vector<int> t = {0, c.minor ? 3 : 4, 7};
  if (c.seventh) t.push_back(10);  // the minor seventh
  return t;
}

struct Event {
  int tick;
  int order;  // note-offs before everything else at the same tick
  std::vector<std::uint8_t> bytes;
};

class Track {
 public:
  void Add(int tick, int order, std::vector<std::uint8_t> bytes) {
    events_.push_back({tick, order, std::move(bytes)});
  }
  void Program(int ch, int program) {
    Add(0, 1, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(program)});
  }
  void Control(int ch, int control, int value) {
    Add(0, 1,
        {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(control),
         static_cast<std::uint8_t>(value)});
  }
  void Note(int ch, int key, int velocity, int start, int length) {
    if (key < 0 || key > 127 || length <= 0) Fail("note out of range");
    Add(start, 2,
        {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(key),
         static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))});
    Add(start + length, 0,
        {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(key), 0});
  }
  void Meta(int tick, int type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b = {0xFF, static_cast<std::uint8_t>(type)};
    b.push_back(static_cast<std::uint8_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    Add(tick, 1, std::move(b));
  }
  void Name(const std::string& name) {
    Meta(0, 0x03, std::vector<std::uint8_t>(name.begin(), name.end()));
  }

  std::vector<std::uint8_t> Encode(int end_tick) const {
    std::vector<Event> ev = events_;
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    int now = 0;
    for (const Event& e : ev) {
      if (e.tick > end_tick) Fail("event after the end of the tune");
      Delta(body, e.tick - now);
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    Delta(body, end_tick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    for (int s = 24; s >= 0; s -= 8)
      out.push_back(static_cast<std::uint8_t>((body.size() >> s) & 0xff));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  static void Delta(std::vector<std::uint8_t>& b, int value) {
    auto v = static_cast<std::uint32_t>(value);
    std::uint8_t buf[5];
    int n = 0;
    buf[n++] = static_cast<std::uint8_t>(v & 0x7f);
    while (v >>= 7) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7f));
    while (n > 0) b.push_back(buf[--n]);
  }
  std::vector<Event> events_;
};

struct Tune {
  std::string name;
  int bpm;
  std::vector<std::string> chords;  // one per bar
  std::vector<std::string> melody;  // one per bar: "E5:1 G5:1 C6:2 ...", lengths in eighths
  int melody_program;
  int accomp_program;
  int bass_program;
  bool lively;  // octave bass, off-beat stabs and a full kit; else calm
};

// Lays the melody bar by bar onto channel 0; each bar must add up to 8 eighths.
void WriteMelody(Track& t, const Tune& tune) {
  for (std::size_t bar = 0; bar < tune.melody.size(); ++bar) {
    std::istringstream in(tune.melody[bar]);
    std::string token;
    int at = 0;
    while (in >> token) {
      const auto colon = token.find(':');
      if (colon == std::string::npos) Fail("bad melody token " + token);
      const int eighths = std::stoi(token.substr(colon + 1));
      const std::string what = token.substr(0, colon);
      const int start = static_cast<int>(bar) * Bar + at * Eighth;
      const int length = eighths * Eighth;
      if (what != "R") {
        const int accent = (at % 4 == 0) ? 8 : 0;
        t.Note(0, ParseNote(what), 92 + accent, start,
               length - (tune.lively ? Eighth / 4 : Eighth / 8));
      }
      at += eighths;
    }
    if (at != 8)
      Fail(tune.name + ": bar " + std::to_string(bar + 1) + " holds " + std::to_string(at) +
           " eighths");
  }
}

void WriteAccompaniment(Track& bass, Track& t, const Tune& tune) {
  for (std::size_t bar = 0; bar < tune.chords.size(); ++bar) {
    const Chord c = ParseChord(tune.chords[bar]);
    const std::vector<int> tones = ChordTones(c);
    const int bar_start = static_cast<int>(bar) * Bar;
    const int root3 = 48 + c.root;  // bass octave
    if (tune.lively) {
      // Bouncing octave bass and chord stabs on the off-beats.
      for (int e = 0; e < 8; ++e) {
        const int key = (e % 2 == 0) ? root3 - 12 : root3;
        bass.Note(1, key, e % 4 == 0 ? 100 : 84, bar_start + e * Eighth, Eighth - 30);
        if (e % 2 == 1)
          for (int tone : tones) {
            int key2 = 60 + ((c.root + tone) % 12);
            if (key2 > 67) key2 -= 12;
            t.Note(2, key2, 62, bar_start + e * Eighth, Eighth / 2);
          }
      }
    } else {
      // Root and fifth in half notes; the chord broken into rising eighths.
      bass.Note(1, root3 - 12, 96, bar_start, 2 * TicksPerQuarter - 40);
      bass.Note(1, root3 - 12 + 7, 88, bar_start + 2 * TicksPerQuarter, 2 * TicksPerQuarter - 40);
      const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 3};
      for (int e = 0; e < 8; ++e) {
        const int idx = pattern[e];
        int key = 60 + c.root + (idx < 3 ? tones[static_cast<std::size_t>(idx)] : 12);
        if (key > 74) key -= 12;
        t.Note(2, key, e % 4 == 0 ? 72 : 58, bar_start + e * Eighth, Eighth - 20);
      }
    }
  }
}

void WriteDrums(Track& t, const Tune& tune) {
  const int bars = static_cast<int>(tune.chords.size());
  for (int bar = 0; bar < bars; ++bar) {
    const int s = bar * Bar;
    const bool last_of_phrase = bar % 8 == 7;
    for (int e = 0; e < 8; ++e) {
      const int at = s + e * Eighth;
      if (tune.lively) {
        t.Note(Drums, 42, e % 2 == 0 ? 76 : 56, at, 60);                 // closed hat
        if (e == 0 || e == 4 || e == 5) t.Note(Drums, 36, 104, at, 60);  // kick
        if (e == 2 || e == 6) t.Note(Drums, 38, 96, at, 60);             // snare
        if (last_of_phrase && e == 7) t.Note(Drums, 38, 80, at + Eighth / 2, 60);
      } else {
        if (e % 2 == 0) t.Note(Drums, 70, 46, at, 60);        // maracas
        if (e == 0 || e == 4) t.Note(Drums, 36, 80, at, 60);  // kick
        if (e == 2 || e == 6) t.Note(Drums, 37, 64, at, 60);  // side stick
      }
    }
    if (bar % 8 == 0) t.Note(Drums, 49, tune.lively ? 90 : 64, s, 240);  // crash
  }
}

std::vector<std::uint8_t> Build(const Tune& tune) {
  if (tune.chords.size() != tune.melody.size())
    Fail(tune.name + ": chords and melody differ in bars");
  const int end = static_cast<int>(tune.chords.size()) * Bar;

  Track conductor;
  conductor.Name(tune.name);
  const int us_per_quarter = 60000000 / tune.bpm;
  conductor.Meta(0, 0x51,
                 {static_cast<std::uint8_t>(us_per_quarter >> 16),
                  static_cast<std::uint8_t>((us_per_quarter >> 8) & 0xff),
                  static_cast<std::uint8_t>(us_per_quarter & 0xff)});
  conductor.Meta(0, 0x58, {4, 2, 24, 8});

  Track melody, bass, accomp, drums;
  melody.Name("melody");
  bass.Name("bass");
  accomp.Name("chords");
  drums.Name("drums");
  const struct {
    Track* t;
    int ch, program, volume, pan;
  } setup[] = {{&melody, 0, tune.melody_program, 110, 64},
               {&bass, 1, tune.bass_program, 100, 58},
               {&accomp, 2, tune.accomp_program, 80, 76},
               {&drums, Drums, 0, 90, 64}};
  for (const auto& s : setup) {
    s.t->Control(s.ch, 7, s.volume);
    s.t->Control(s.ch, 10, s.pan);
    s.t->Control(s.ch, 91, 40);  // a little reverb
    s.t->Program(s.ch, s.program);
  }
  WriteMelody(melody, tune);
  WriteAccompaniment(bass, accomp, tune);
  WriteDrums(drums, tune);

  std::vector<std::uint8_t> out = {'M',
                                   'T',
                                   'h',
                                   'd',
                                   0,
                                   0,
                                   0,
                                   6,
                                   0,
                                   1,
                                   0,
                                   5,
                                   static_cast<std::uint8_t>(TicksPerQuarter >> 8),
                                   static_cast<std::uint8_t>(TicksPerQuarter & 0xff)};
  for (const Track* t : {&conductor, &melody, &bass, &accomp, &drums}) {
    const std::vector<std::uint8_t> chunk = t->Encode(end);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> TitleTune() {
  Tune t;
  t.name = "pakumo title";
  t.bpm = 108;
  t.chords = {"G", "Em", "C", "D", "G", "Em", "C", "D", "C", "D", "Bm", "Em", "C", "D", "G", "D7"};
  t.melody = {"B4:2 D5:2 G5:3 F#5:1",     "E5:2 G5:2 B4:4",
              "C5:2 E5:2 G5:2 E5:2",      "F#5:2 A5:2 D5:4",
              "B5:2 A5:1 G5:1 D5:2 G5:2", "E5:1 F#5:1 G5:2 B5:4",
              "A5:2 G5:1 E5:1 C5:2 E5:2", "D5:6 R:2",
              "E5:2 G5:2 C6:3 B5:1",      "A5:2 F#5:2 D5:4",
              "B4:2 D5:2 F#5:2 B5:2",     "G5:4 E5:4",
              "C6:2 B5:1 A5:1 G5:2 E5:2", "F#5:2 G5:1 A5:1 D6:4",
              "B5:3 A5:1 G5:2 D5:2",      "C5:2 A4:2 F#4:2 A4:2"};
  t.melody_program = 73;  // flute
  t.accomp_program = 12;  // marimba
  t.bass_program = 33;    // finger bass
  t.lively = false;
  return Build(t);
}

std::vector<std::uint8_t> GameTune() {
  Tune t;
  t.name = "pakumo game";
  t.bpm = 150;
  const std::vector<std::string> a_chords = {"C", "Am", "F", "G", "C", "Am", "G", "C"};
  const std::vector<std::string> b_chords = {"F", "G", "Em", "Am", "Dm", "G", "C", "G7"};
  const std::vector<std::string> a = {
      "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2",      "A5:2 G5:1 E5:1 C5:2 E5:2",
      "F5:1 A5:1 C6:1 A5:1 G5:2 F5:2",      "D5:2 E5:1 F5:1 G5:4",
      "E5:1 G5:1 C6:2 D6:1 C6:1 B5:2",      "A5:1 C6:1 A5:1 E5:1 G5:4",
      "F5:1 E5:1 D5:1 F5:1 E5:1 D5:1 B4:2", "C5:4 R:2 G4:1 B4:1"};
  const std::vector<std::string> b = {"A5:3 G5:1 F5:2 A5:2",      "G5:3 F5:1 D5:2 B4:2",
                                      "E5:2 G5:2 B5:2 G5:2",      "A5:6 E5:1 G5:1",
                                      "F5:2 A5:2 D6:2 C6:1 A5:1", "B5:2 G5:2 D6:3 B5:1",
                                      "C6:2 G5:1 E5:1 C6:2 E6:2", "D6:2 B5:2 G5:2 F5:2"};
  for (int round = 0; round < 2; ++round) {
    t.chords.insert(t.chords.end(), a_chords.begin(), a_chords.end());
    t.melody.insert(t.melody.end(), a.begin(), a.end());
    t.chords.insert(t.chords.end(), b_chords.begin(), b_chords.end());
    t.melody.insert(t.melody.end(), b.begin(), b.end());
  }
  t.melody_program = 80;  // square lead
  t.accomp_program = 4;   // electric piano
  t.bass_program = 38;    // synth bass
  t.lively = true;
  return Build(t);
}

}  // namespace assetgen
