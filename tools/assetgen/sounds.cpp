// The seven sound effects, synthesised from oscillators, envelopes and seeded
// noise, each written as a mono PCM RIFF WAVE file of the catalogue's format.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/assets/assets.h"
#include "generators.h"

namespace assetgen {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;

using Signal = std::vector<double>;

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Short fades at both ends so no sound starts or stops with a click.
void Fade(Signal& s, int rate, double in_s, double out_s) {
  const int in = static_cast<int>(in_s * rate), out = static_cast<int>(out_s * rate);
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    double g = 1;
    if (i < in) g = static_cast<double>(i) / in;
    if (i >= n - out) g = std::min(g, static_cast<double>(n - 1 - i) / out);
    s[static_cast<std::size_t>(i)] *= g;
  }
}

// Each sound's peak, in dB below full scale. The game mixes them over the tune
// and over each other (six explosions may sound at once), and a limiter on
// the finished mix takes the pile-ups; these leave it alone in ordinary play.
// The sounds heard often or made of a pure tone are the quietest, the rare
// big moments the loudest.
double PeakOf(double db) { return std::pow(10.0, db / 20); }

void Normalise(Signal& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (double& v : s) v *= peak / m;
}

// Soft saturation: brings the quieter parts up against the peaks.
void Drive(Signal& s, double drive) {
  Normalise(s, 1.0);
  for (double& v : s) v = std::tanh(drive * v) / std::tanh(drive);
}

// The eat sound: a round little pop, the pitch bouncing up and back down.
Signal Eat(int rate, int n) {
  Signal s(static_cast<std::size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;  // 0 .. 0.05 s
    const double f = 520 + 700 * std::sin(Pi * std::min(1.0, t / 0.05));
    phase += TwoPi * f / rate;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.02);
    s[static_cast<std::size_t>(i)] = env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
  Normalise(s, PeakOf(-6));  // a pop at every fruit: many a second when eating fast
  Fade(s, rate, 0.001, 0.006);
  return s;
}

// A soft square-ish voice: a few odd harmonics.
double Voice(double phase) {
  return std::sin(phase) + std::sin(3 * phase) / 4 + std::sin(5 * phase) / 10;
}

// Adds a note with a quick attack and an exponential decay.
void AddNote(Signal& s, int rate, double hz, double start, double length, double volume,
             double decay, double (*wave)(double)) {
  const int first = static_cast<int>(start * rate);
  const int count = static_cast<int>(length * rate);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(first + i);
    if (at >= s.size()) break;
    const double t = static_cast<double>(i) / rate;
    const double release = std::min(1.0, (length - t) / 0.02);
    const double env = std::min(1.0, t / 0.004) * std::exp(-t * decay) * release;
    phase += TwoPi * hz / rate;
    s[at] += volume * env * wave(phase);
  }
}

// "Start": a bright rising fanfare that lands on a held major chord.
Signal Start(int rate, int n) {
  Signal s(static_cast<std::size_t>(n), 0.0);
  const int run[] = {72, 76, 79, 84, 79, 84, 88};
  const double step = 0.11;
  for (int i = 0; i < 7; ++i)
    AddNote(s, rate, NoteHz(run[i]), i * step, step * 0.92, 0.5, 3.0, Voice);
  const double chord_at = 7 * step + 0.06;
  for (int key : {72, 76, 79, 84, 88})
    AddNote(s, rate, NoteHz(key), chord_at, 2.0 - chord_at - 0.01, 0.3, 1.6, Voice);
  // A little vibrato sparkle an octave up over the chord.
  AddNote(s, rate, NoteHz(96), chord_at, 0.5, 0.12, 6.0, [](double p) { return std::sin(p); });
  Drive(s, 1.5);
  Normalise(s, PeakOf(-4));  // over the game tune's first bars
  Fade(s, rate, 0.002, 0.05);
  return s;
}

// "Warning": one plain beep.
Signal WarningBeep(int rate, int n) {
  Signal s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double p = TwoPi * 880 * t;
    s[static_cast<std::size_t>(i)] = std::sin(p) + 0.3 * std::sin(3 * p);
  }
  Normalise(s, PeakOf(-8));  // a pure tone sounds louder than its peak says
  Fade(s, rate, 0.005, 0.015);
  return s;
}

// "Shutter": a motor hum with a ratchet click twenty times a second.
Signal ShutterRun(int rate, int n) {
  Signal s(static_cast<std::size_t>(n), 0.0);
  Rng rng(0x5a77e2u);
  double lp = 0, hum_phase = 0;
  const int click_every = rate / 20;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Motor: a buzzy 95 Hz tone that wobbles a little.
    hum_phase += TwoPi * (95 + 3 * std::sin(TwoPi * 1.5 * t)) / rate;
    const double hum = 0.16 * (std::fmod(hum_phase / TwoPi, 1.0) * 2 - 1);
    // Ratchet: each click a burst of filtered noise and a short metal ring.
    const int since = i % click_every;
    const double ct = static_cast<double>(since) / rate;
    const double noise = rng.Range(-1, 1);
    lp += 0.35 * (noise - lp);
    const double click = std::exp(-ct / 0.004) * (0.9 * (noise - lp)) +
                         0.35 * std::exp(-ct / 0.012) * std::sin(TwoPi * 2300 * ct);
    // Rattle in between.
    const double rattle = 0.05 * lp;
    s[static_cast<std::size_t>(i)] = hum + click + rattle;
  }
  Drive(s, 3.0);
  Normalise(s, PeakOf(-5));
  Fade(s, rate, 0.03, 0.12);
  return s;
}

double Bell(double p) { return std::sin(p) + 0.28 * std::sin(2 * p) + 0.1 * std::sin(3 * p); }

// The high-score jingle: a rising chime of bells, the last one ringing out.
Signal HighScore(int rate, int n) {
  Signal s(static_cast<std::size_t>(n), 0.0);
  const int keys[] = {79, 83, 86, 91};  // G5 B5 D6 G6
  for (int i = 0; i < 4; ++i) {
    const double start = 0.09 * i;
    AddNote(s, rate, NoteHz(keys[i]), start, static_cast<double>(n) / rate - start - 0.005,
            i == 3 ? 0.55 : 0.4, i == 3 ? 3.2 : 5.0, Bell);
  }
  Normalise(s, PeakOf(-4));
  Fade(s, rate, 0.001, 0.08);
  return s;
}

// "Fall": a whistle gliding down.
Signal Fall(int rate, int n) {
  Signal s(static_cast<std::size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;  // 0 .. 1 s
    const double f = 1700 * std::pow(220.0 / 1700.0, t) * (1 + 0.012 * std::sin(TwoPi * 7 * t));
    phase += TwoPi * f / rate;
    s[static_cast<std::size_t>(i)] =
        (std::sin(phase) + 0.12 * std::sin(2 * phase)) * (1 - 0.35 * t);
  }
  Normalise(s, PeakOf(-6));  // a pure whistle
  Fade(s, rate, 0.012, 0.18);
  return s;
}

// The explosion: a bang that rolls off into a long low rumble.
Signal Explosion(int rate, int n) {
  Signal s(static_cast<std::size_t>(n));
  Rng rng(0xb0a4u);
  double lp1 = 0, lp2 = 0, brown = 0, sub_phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;  // 0 .. 3 s
    const double noise = rng.Range(-1, 1);
    // The filter closes as the blast dies away.
    const double cutoff = 180 + 3200 * std::exp(-t / 0.18);
    const double a = 1 - std::exp(-TwoPi * cutoff / rate);
    lp1 += a * (noise - lp1);
    lp2 += a * (lp1 - lp2);
    brown = 0.995 * brown + 0.06 * noise;
    sub_phase += TwoPi * (34 + 40 * std::exp(-t / 0.25)) / rate;
    const double blast = std::exp(-t / 0.35) * 2.2 * lp2;
    const double rumble = std::exp(-t / 0.9) * (0.9 * brown + 0.5 * std::sin(sub_phase));
    // Crackles while the fire still burns.
    double crackle = 0;
    if (t > 0.15 && t < 1.6 && rng.Below(1400) == 0) crackle = rng.Range(-0.6, 0.6);
    s[static_cast<std::size_t>(i)] = blast + rumble + crackle;
  }
  Drive(s, 2.5);
  Normalise(s, PeakOf(-3));  // the loudest, and often several at once
  Fade(s, rate, 0.001, 0.4);
  return s;
}

void Put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

std::vector<std::uint8_t> Wav(const pakumo::SoundEntry& item, const Signal& s) {
  if (static_cast<int>(s.size()) != item.samples) {
    std::fprintf(stderr, "pakumo_assetgen: sound %d has %zu samples, not %d\n", item.index,
                 s.size(), item.samples);
    std::exit(1);
  }
  const int bytes_per_sample = item.bits / 8;
  const std::uint32_t data_size = static_cast<std::uint32_t>(item.samples * bytes_per_sample);
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 36 + data_size + (data_size & 1));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(item.rate));
  Put32(b, static_cast<std::uint32_t>(item.rate * bytes_per_sample));
  Put16(b, bytes_per_sample);
  Put16(b, item.bits);
  PutTag(b, "data");
  Put32(b, data_size);
  for (double v : s) {
    v = std::clamp(v, -1.0, 1.0);
    if (item.bits == 16) {
      Put16(b, static_cast<int>(std::lround(v * 32767)));
    } else {
      b.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(128 + v * 127), 0L, 255L)));
    }
  }
  if (data_size & 1) b.push_back(item.bits == 8 ? 128 : 0);  // chunks are padded to even size
  return b;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> MakeSounds() {
  using Maker = Signal (*)(int, int);
  const Maker makers[pakumo::SoundCount] = {Eat,       Start, WarningBeep, ShutterRun,
                                            HighScore, Fall,  Explosion};
  std::vector<std::vector<std::uint8_t>> out;
  for (const pakumo::SoundEntry& item : pakumo::SoundCatalogue)
    out.push_back(Wav(item, makers[item.index](item.rate, item.samples)));
  return out;
}

}  // namespace assetgen
