// The two tunes as General MIDI files. A tune is a row of sections; each has
// a melody written out bar by bar over a chord per bar, perhaps a second line
// for a fourth instrument, and a groove that makes the bass, accompaniment
// and drums from the chords, with a drum fill in the section's last bar.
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
constexpr int Sixteenth = TicksPerQuarter / 4;
constexpr int Bar = 4 * TicksPerQuarter;

// Channels (counted from 0; the drums are the tenth, as General MIDI has it).
constexpr int Lead = 0;
constexpr int Bass = 1;
constexpr int Chords = 2;
constexpr int Counter = 3;
constexpr int Drums = 9;

// Keys of the General MIDI drum kit.
constexpr int Kick = 36;
constexpr int SideStick = 37;
constexpr int Snare = 38;
constexpr int LowFloorTom = 41;
constexpr int ClosedHat = 42;
constexpr int PedalHat = 44;
constexpr int LowTom = 45;
constexpr int OpenHat = 46;
constexpr int HighMidTom = 48;
constexpr int Crash = 49;
constexpr int HighTom = 50;
constexpr int Maracas = 70;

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

// How a section's bass, accompaniment and drums go.
enum class Groove {
  Calm,    // root and fifth, the chord broken into eighths, maracas and side stick
  Bounce,  // octave bass, off-beat chord stabs, closed hats in eighths
  Drive,   // Bounce's bass and stabs over a kick on every beat, the hats opening
  Light,   // a skipping bass under held chords, side stick and pedal hats
  Build,   // the root hammered in eighths and a kick on every beat
};

// What the drums play at the end of a section's last bar.
enum class Fill {
  None,
  Pickup,  // one extra snare on the last sixteenth
  Toms,    // the last beat down the toms in sixteenths
  Roll,    // the last two beats a snare roll, growing louder
};

struct Section {
  std::vector<std::string> chords;   // one per bar
  std::vector<std::string> melody;   // one per bar: "E5:1 G5:1 C6:2 ...", lengths in eighths
  std::vector<std::string> counter;  // the fourth instrument's line, bar by bar, or none
  bool arpeggio = false;             // else the fourth instrument breaks the chords
  int transpose = 0;                 // semitones, chords and lines alike
  Groove groove = Groove::Bounce;
  Fill fill = Fill::None;
};

struct Tune {
  std::string name;
  int bpm;
  std::vector<Section> sections;
  int melody_program;
  int accomp_program;
  int bass_program;
  int counter_program = -1;  // none: no fourth instrument
};

int Bars(const Tune& tune) {
  int bars = 0;
  for (const Section& s : tune.sections) bars += static_cast<int>(s.chords.size());
  return bars;
}

// Lays a line bar by bar onto a channel from `first_bar` on; each bar must
// add up to 8 eighths.
void WriteLine(Track& t, int channel, const std::vector<std::string>& line, int first_bar,
               int transpose, int velocity, int gap, const std::string& what_for) {
  for (std::size_t bar = 0; bar < line.size(); ++bar) {
    std::istringstream in(line[bar]);
    std::string token;
    int at = 0;
    while (in >> token) {
      const auto colon = token.find(':');
      if (colon == std::string::npos) Fail("bad note token " + token);
      const int eighths = std::stoi(token.substr(colon + 1));
      const std::string what = token.substr(0, colon);
      const int start = (first_bar + static_cast<int>(bar)) * Bar + at * Eighth;
      if (what != "R") {
        const int accent = (at % 4 == 0) ? 8 : 0;
        t.Note(channel, ParseNote(what) + transpose, velocity + accent, start,
               eighths * Eighth - gap);
      }
      at += eighths;
    }
    if (at != 8)
      Fail(what_for + ": bar " + std::to_string(first_bar + bar + 1) + " holds " +
           std::to_string(at) + " eighths");
  }
}

// The chord's notes between middle C and the G above it, for stabs and held chords.
std::vector<int> MiddleVoicing(const Chord& c) {
  std::vector<int> keys;
  for (int tone : ChordTones(c)) {
    int key = 60 + ((c.root + tone) % 12);
    if (key > 67) key -= 12;
    keys.push_back(key);
  }
  return keys;
}

// One bar of bass and accompaniment.
void WriteAccompanimentBar(Track& bass, Track& t, const Chord& c, Groove groove, int bar_start) {
  const std::vector<int> tones = ChordTones(c);
  const int root3 = 48 + c.root;  // bass octave
  switch (groove) {
    case Groove::Calm: {
      // Root and fifth in half notes; the chord broken into rising eighths.
      bass.Note(Bass, root3 - 12, 96, bar_start, 2 * TicksPerQuarter - 40);
      bass.Note(Bass, root3 - 12 + 7, 88, bar_start + 2 * TicksPerQuarter,
                2 * TicksPerQuarter - 40);
      const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 3};
      for (int e = 0; e < 8; ++e) {
        const int idx = pattern[e];
        int key = 60 + c.root + (idx < 3 ? tones[static_cast<std::size_t>(idx)] : 12);
        if (key > 74) key -= 12;
        t.Note(Chords, key, e % 4 == 0 ? 72 : 58, bar_start + e * Eighth, Eighth - 20);
      }
      break;
    }
    case Groove::Bounce:
    case Groove::Drive:
      // Bouncing octave bass and chord stabs on the off-beats.
      for (int e = 0; e < 8; ++e) {
        const int key = (e % 2 == 0) ? root3 - 12 : root3;
        bass.Note(Bass, key, e % 4 == 0 ? 100 : 84, bar_start + e * Eighth, Eighth - 30);
        if (e % 2 == 1)
          for (int key2 : MiddleVoicing(c))
            t.Note(Chords, key2, 62, bar_start + e * Eighth, Eighth / 2);
      }
      break;
    case Groove::Light: {
      // Root, fifth, octave, fifth in a long-short skip; the chord held a half note.
      const struct {
        int at, eighths, interval, velocity;
      } steps[] = {{0, 3, 0, 96}, {3, 1, 7, 78}, {4, 2, 12, 88}, {6, 2, 7, 80}};
      for (const auto& s : steps)
        bass.Note(Bass, root3 - 12 + s.interval, s.velocity, bar_start + s.at * Eighth,
                  s.eighths * Eighth - 30);
      for (int half = 0; half < 2; ++half)
        for (int key : MiddleVoicing(c))
          t.Note(Chords, key, half == 0 ? 56 : 48, bar_start + half * 4 * Eighth, 4 * Eighth - 40);
      break;
    }
    case Groove::Build:
      // The low root in every eighth; stabs on the off-beats as in Bounce.
      for (int e = 0; e < 8; ++e) {
        bass.Note(Bass, root3 - 12, e % 2 == 0 ? 80 : 66, bar_start + e * Eighth, Eighth - 30);
        if (e % 2 == 1)
          for (int key2 : MiddleVoicing(c))
            t.Note(Chords, key2, 62, bar_start + e * Eighth, Eighth / 2);
      }
      break;
  }
}

// The chord broken upwards in a skipping rhythm, an octave above the stabs;
// five notes a bar, so the vibraphone's long ring leaves voices to spare.
void WriteArpeggioBar(Track& t, const Chord& c, int bar_start) {
  const std::vector<int> tones = ChordTones(c);
  int base = 72 + c.root;
  if (base > 78) base -= 12;
  const struct {
    int at, eighths, tone;  // tone 3 is the root an octave up
  } steps[] = {{0, 1, 0}, {1, 2, 1}, {3, 1, 2}, {4, 2, 3}, {6, 2, 2}};
  for (const auto& s : steps) {
    const int key = base + (s.tone < 3 ? tones[static_cast<std::size_t>(s.tone)] : 12);
    t.Note(Counter, key, s.at % 2 == 0 ? 56 : 50, bar_start + s.at * Eighth,
           s.eighths * Eighth - 40);
  }
}

// One bar of drums; `fill` plays over the end of it.
void WriteDrumBar(Track& t, Groove groove, Fill fill, int s) {
  // Where the groove gives way to the fill.
  const int fill_from = fill == Fill::Toms ? 6 : fill == Fill::Roll ? 4 : 8;
  for (int e = 0; e < fill_from; ++e) {
    const int at = s + e * Eighth;
    switch (groove) {
      case Groove::Calm:
        if (e % 2 == 0) t.Note(Drums, Maracas, 46, at, 60);
        if (e == 0 || e == 4) t.Note(Drums, Kick, 80, at, 60);
        if (e == 2 || e == 6) t.Note(Drums, SideStick, 64, at, 60);
        break;
      case Groove::Bounce:
        t.Note(Drums, ClosedHat, e % 2 == 0 ? 76 : 56, at, 60);
        if (e == 0 || e == 4 || e == 5) t.Note(Drums, Kick, 104, at, 60);
        if (e == 2 || e == 6) t.Note(Drums, Snare, 96, at, 60);
        break;
      case Groove::Drive:
        // The open hat rings on, so it opens only on the off-beats of 2 and 4.
        t.Note(Drums, e == 3 || e == 7 ? OpenHat : ClosedHat, e % 2 == 0 ? 72 : 60, at, 60);
        if (e % 2 == 0) t.Note(Drums, Kick, 94, at, 60);
        if (e == 2 || e == 6) t.Note(Drums, Snare, 96, at, 60);
        break;
      case Groove::Light:
        if (e % 2 == 1) t.Note(Drums, PedalHat, 52, at, 60);
        if (e == 0 || e == 5) t.Note(Drums, Kick, 88, at, 60);
        if (e == 2 || e == 6) t.Note(Drums, SideStick, 76, at, 60);
        break;
      case Groove::Build:
        t.Note(Drums, ClosedHat, e % 2 == 0 ? 70 : 58, at, 60);
        if (e % 2 == 0) t.Note(Drums, Kick, 90, at, 60);
        if (e == 2 || e == 6) t.Note(Drums, Snare, 96, at, 60);
        break;
    }
  }
  switch (fill) {
    case Fill::None: break;
    case Fill::Pickup: t.Note(Drums, Snare, 80, s + 7 * Eighth + Eighth / 2, 60); break;
    case Fill::Toms: {
      const int toms[4] = {HighTom, HighMidTom, LowTom, LowFloorTom};
      for (int i = 0; i < 4; ++i)
        t.Note(Drums, toms[i], 96 + 4 * i, s + 6 * Eighth + i * Sixteenth, 90);
      break;
    }
    case Fill::Roll:
      t.Note(Drums, Kick, 100, s + 4 * Eighth, 60);
      for (int i = 0; i < 8; ++i)
        t.Note(Drums, Snare, 64 + 8 * i, s + 4 * Eighth + i * Sixteenth, 60);
      break;
  }
}

std::vector<std::uint8_t> Build(const Tune& tune) {
  const int end = Bars(tune) * Bar;

  Track conductor;
  conductor.Name(tune.name);
  const int us_per_quarter = 60000000 / tune.bpm;
  conductor.Meta(0, 0x51,
                 {static_cast<std::uint8_t>(us_per_quarter >> 16),
                  static_cast<std::uint8_t>((us_per_quarter >> 8) & 0xff),
                  static_cast<std::uint8_t>(us_per_quarter & 0xff)});
  conductor.Meta(0, 0x58, {4, 2, 24, 8});

  Track melody, bass, accomp, counter, drums;
  melody.Name("melody");
  bass.Name("bass");
  accomp.Name("chords");
  counter.Name("counter");
  drums.Name("drums");
  const bool has_counter = tune.counter_program >= 0;
  const struct {
    Track* t;
    int ch, program, volume, pan;
  } setup[] = {{&melody, Lead, tune.melody_program, 110, 64},
               {&bass, Bass, tune.bass_program, 100, 58},
               {&accomp, Chords, tune.accomp_program, 80, 76},
               {&counter, Counter, tune.counter_program, 120, 44},
               {&drums, Drums, 0, 90, 64}};
  for (const auto& s : setup) {
    if (s.t == &counter && !has_counter) continue;
    s.t->Control(s.ch, 7, s.volume);
    s.t->Control(s.ch, 10, s.pan);
    s.t->Control(s.ch, 91, 40);  // a little reverb
    s.t->Program(s.ch, s.program);
  }

  int first_bar = 0;
  for (std::size_t n = 0; n < tune.sections.size(); ++n) {
    const Section& sec = tune.sections[n];
    const int bars = static_cast<int>(sec.chords.size());
    const std::string what_for = tune.name + " section " + std::to_string(n + 1);
    if (sec.melody.size() != sec.chords.size() ||
        (!sec.counter.empty() && sec.counter.size() != sec.chords.size()))
      Fail(what_for + ": chords and lines differ in bars");
    if (!has_counter && (sec.arpeggio || !sec.counter.empty()))
      Fail(what_for + ": a second line with no instrument for it");
    const bool calm = sec.groove == Groove::Calm;
    WriteLine(melody, Lead, sec.melody, first_bar, sec.transpose, 92,
              calm ? Eighth / 8 : Eighth / 4, what_for);
    WriteLine(counter, Counter, sec.counter, first_bar, sec.transpose, 76, Eighth / 4, what_for);
    for (int bar = 0; bar < bars; ++bar) {
      Chord c = ParseChord(sec.chords[static_cast<std::size_t>(bar)]);
      c.root = (c.root + sec.transpose + 12) % 12;
      const int s = (first_bar + bar) * Bar;
      WriteAccompanimentBar(bass, accomp, c, sec.groove, s);
      if (sec.arpeggio) WriteArpeggioBar(counter, c, s);
      WriteDrumBar(drums, sec.groove, bar == bars - 1 ? sec.fill : Fill::None, s);
      if (bar % 8 == 0) drums.Note(Drums, Crash, calm ? 64 : 90, s, 240);
    }
    first_bar += bars;
  }

  std::vector<const Track*> tracks = {&conductor, &melody, &bass, &accomp};
  if (has_counter) tracks.push_back(&counter);
  tracks.push_back(&drums);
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
                                   static_cast<std::uint8_t>(tracks.size()),
                                   static_cast<std::uint8_t>(TicksPerQuarter >> 8),
                                   static_cast<std::uint8_t>(TicksPerQuarter & 0xff)};
  for (const Track* t : tracks) {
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
  Section s;
  s.chords = {"G", "Em", "C", "D", "G", "Em", "C", "D", "C", "D", "Bm", "Em", "C", "D", "G", "D7"};
  s.melody = {"B4:2 D5:2 G5:3 F#5:1",     "E5:2 G5:2 B4:4",
              "C5:2 E5:2 G5:2 E5:2",      "F#5:2 A5:2 D5:4",
              "B5:2 A5:1 G5:1 D5:2 G5:2", "E5:1 F#5:1 G5:2 B5:4",
              "A5:2 G5:1 E5:1 C5:2 E5:2", "D5:6 R:2",
              "E5:2 G5:2 C6:3 B5:1",      "A5:2 F#5:2 D5:4",
              "B4:2 D5:2 F#5:2 B5:2",     "G5:4 E5:4",
              "C6:2 B5:1 A5:1 G5:2 E5:2", "F#5:2 G5:1 A5:1 D6:4",
              "B5:3 A5:1 G5:2 D5:2",      "C5:2 A4:2 F#4:2 A4:2"};
  s.groove = Groove::Calm;
  t.sections = {s};
  t.melody_program = 73;  // flute
  t.accomp_program = 12;  // marimba
  t.bass_program = 33;    // finger bass
  return Build(t);
}

// The stage tune, 64 bars in C with a lift to D near the end:
//   A   1-8    the theme
//   A'  9-16   the theme again over a vibraphone, turning off towards B
//   B   17-24  the second theme, four on the floor
//   A   25-32  the theme once more, stopping short for the bridge
//   C   33-40  the bridge in A minor: the vibraphone sings, the lead rests
//   C'  41-48  the lead answers, the beat builds, and A7 opens the door to D
//   A   49-56  the theme a tone higher
//   B'  57-64  the second theme in D, turning round through D7 and G7 to the top
std::vector<std::uint8_t> GameTune() {
  Tune t;
  t.name = "pakumo game";
  t.bpm = 150;
  const std::vector<std::string> theme = {
      "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2",      "A5:2 G5:1 E5:1 C5:2 E5:2",
      "F5:1 A5:1 C6:1 A5:1 G5:2 F5:2",      "D5:2 E5:1 F5:1 G5:4",
      "E5:1 G5:1 C6:2 D6:1 C6:1 B5:2",      "A5:1 C6:1 A5:1 E5:1 G5:4",
      "F5:1 E5:1 D5:1 F5:1 E5:1 D5:1 B4:2", "C5:4 R:2 G4:1 B4:1"};
  const std::vector<std::string> theme_chords = {"C", "Am", "F", "G", "C", "Am", "G", "C"};
  const std::string rest = "R:8";

  Section a;
  a.chords = theme_chords;
  a.melody = theme;
  a.groove = Groove::Bounce;
  a.fill = Fill::Pickup;

  Section a2 = a;
  a2.chords = {"C", "Am", "F", "G", "Am", "Em", "F", "G7"};
  a2.melody.resize(4);
  a2.melody.insert(a2.melody.end(), {"C6:1 B5:1 A5:1 G5:1 A5:2 E5:2", "G5:1 A5:1 B5:2 G5:2 E5:2",
                                     "F5:1 G5:1 A5:2 C6:1 A5:1 F5:2", "D6:2 B5:1 G5:1 F5:2 D5:2"});
  a2.arpeggio = true;
  a2.fill = Fill::Toms;

  Section b;
  b.chords = {"F", "G", "Em", "Am", "Dm", "G", "C", "G7"};
  b.melody = {"A5:3 G5:1 F5:2 A5:2",      "G5:3 F5:1 D5:2 B4:2",      "E5:2 G5:2 B5:2 G5:2",
              "A5:6 E5:1 G5:1",           "F5:2 A5:2 D6:2 C6:1 A5:1", "B5:2 G5:2 D6:3 B5:1",
              "C6:2 G5:1 E5:1 C6:2 E6:2", "D6:2 B5:2 G5:2 F5:2"};
  b.groove = Groove::Drive;
  b.fill = Fill::Roll;

  Section a3 = a;
  a3.melody.back() = "C5:4 R:4";
  a3.fill = Fill::Toms;

  Section c;
  c.chords = {"Am", "F", "G", "C", "Am", "F", "G", "E7"};
  c.melody.assign(8, rest);
  c.counter = {"A5:1 C6:1 E6:1 C6:1 A5:1 C6:1 E6:2",      "F5:1 A5:1 C6:1 A5:1 F5:1 A5:1 C6:2",
               "G5:1 B5:1 D6:1 B5:1 G5:1 B5:1 D6:1 B5:1", "C6:1 E6:1 G6:1 E6:1 C6:2 R:2",
               "A5:1 C6:1 E6:1 C6:1 A5:1 B5:1 C6:1 D6:1", "E6:2 C6:1 A5:1 F5:2 A5:2",
               "D6:1 B5:1 G5:1 B5:1 D6:1 F6:1 E6:1 D6:1", "E6:2 D6:1 B5:1 G#5:2 E5:2"};
  c.groove = Groove::Light;
  c.fill = Fill::Pickup;

  Section c2;
  c2.chords = {"F", "G", "Em", "Am", "Dm", "Em", "F", "A7"};
  c2.melody = {"A5:2 F5:1 A5:1 C6:2 E6:1 C6:1",
               "B5:2 G5:1 B5:1 D6:2 F6:1 D6:1",
               "E6:1 D6:1 B5:1 G5:1 E5:2 G5:1 B5:1",
               "C6:3 B5:1 A5:4",
               "D5:1 F5:1 A5:1 F5:1 D6:2 C6:1 A5:1",
               "B5:1 G5:1 E5:1 G5:1 B5:2 D6:1 B5:1",
               "C6:2 A5:2 F5:2 A5:2",
               "E6:2 C#6:2 A5:2 A4:1 C#5:1"};
  c2.arpeggio = true;
  c2.groove = Groove::Build;
  c2.fill = Fill::Roll;

  Section a4 = a;
  a4.melody.back() = "C5:4 R:2 E5:1 G5:1";
  a4.transpose = 2;
  a4.arpeggio = true;
  a4.fill = Fill::Toms;

  Section b2;
  b2.chords = {"G", "A", "F#m", "Bm", "Em", "A7", "D7", "G7"};
  b2.melody = {"B5:3 A5:1 G5:2 B5:2",       "A5:3 G5:1 E5:2 C#5:2",         "F#5:2 A5:2 C#6:2 A5:2",
               "B5:6 F#5:1 A5:1",           "G5:2 B5:2 E6:2 D6:1 B5:1",     "C#6:2 A5:2 E6:3 C#6:1",
               "D6:2 A5:1 F#5:1 C6:2 A5:2", "B5:2 G5:1 F5:1 D5:2 G4:1 B4:1"};
  b2.groove = Groove::Drive;
  b2.fill = Fill::Toms;

  t.sections = {a, a2, b, a3, c, c2, a4, b2};
  t.melody_program = 80;   // square lead
  t.accomp_program = 4;    // electric piano
  t.bass_program = 38;     // synth bass
  t.counter_program = 11;  // vibraphone
  return Build(t);
}

}  // namespace assetgen
