#include "engine/midi_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace pakumo {
namespace {

struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool failed = false;

  bool more() const { return at < bytes.size(); }
  std::uint8_t Byte() {
    if (at >= bytes.size()) {
      failed = true;
      return 0;
    }
    return bytes[at++];
  }
  std::uint32_t Big(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | Byte();
    return value;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  std::uint32_t Vlq() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80u) == 0) return value;
    }
    failed = true;
    return 0;
  }
  void Skip(std::uint32_t count) {
    if (count > bytes.size() - at) {
      failed = true;
      at = bytes.size();
      return;
    }
    at += count;
  }
};

struct Tempo {
  std::uint64_t tick;
  std::uint32_t us_per_beat;
};

constexpr int DrumChannel = 9;  // the tenth channel plays the drum kits
constexpr std::uint16_t DrumBank = 128;
constexpr std::uint64_t Never = ~std::uint64_t{0};

// The game's longest tune has about 5,000 events. Millions of notes kept the
// synthesiser busy for seconds in one block of sound, and the game waiting
// for it; 10,000 notes all at once take under 40 ms (docs/reliability.md),
// less than a tick. A tune with more events is refused as it is read.
constexpr std::size_t MaxEvents = 10000;

// What one MIDI channel does over the whole file, for choosing instruments.
struct ChannelUse {
  std::uint64_t first_note = Never;
  std::uint64_t first_program = Never;
  std::vector<PresetId> programs;  // every program change, with its bank
};

// Notes the channel messages that pick instruments or play notes.
void NoteChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                        std::uint64_t tick, std::array<std::uint16_t, 16>& banks,
                        std::array<ChannelUse, 16>& channels) {
  const int channel = status & 0x0F;
  ChannelUse& use = channels[static_cast<std::size_t>(channel)];
  switch (status & 0xF0) {
    case 0x90:
      if (data2 > 0) use.first_note = std::min(use.first_note, tick);
      break;
    case 0xB0:
      if (data1 == 0 && channel != DrumChannel) banks[static_cast<std::size_t>(channel)] = data2;
      break;
    case 0xC0:
      use.first_program = std::min(use.first_program, tick);
      use.programs.push_back({banks[static_cast<std::size_t>(channel)], data1});
      break;
    default: break;
  }
}

// One track chunk's events; returns its last tick, or false when damaged.
bool WalkTrack(std::span<const std::uint8_t> track, std::vector<Tempo>& tempos,
               std::array<ChannelUse, 16>& channels, std::uint64_t* end_tick, std::size_t& events) {
  Reader r{track};
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  std::array<std::uint16_t, 16> banks{};
  banks[DrumChannel] = DrumBank;
  while (r.more() && !r.failed && events <= MaxEvents) {
    ++events;
    tick += r.Vlq();
    std::uint8_t status = r.Byte();
    if (status < 0x80) {
      if (running == 0) return false;  // a data byte with no status to run on
      status = running;
      --r.at;
    } else if (status < 0xF0) {
      running = status;
    }
    if (status < 0xF0) {
      const bool one_byte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
      const std::uint8_t data1 = r.Byte();
      const std::uint8_t data2 = one_byte ? 0 : r.Byte();
      if (r.failed) break;
      NoteChannelMessage(status, data1 & 0x7F, data2 & 0x7F, tick, banks, channels);
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      r.Skip(r.Vlq());
    } else if (status == 0xFF) {
      running = 0;
      const std::uint8_t type = r.Byte();
      const std::uint32_t length = r.Vlq();
      if (type == 0x51 && length == 3 && !r.failed) {
        const std::size_t start = r.at;
        const std::uint32_t us = r.Big(3);
        r.at = start;
        if (us > 0) tempos.push_back({tick, us});
      }
      r.Skip(length);
      if (type == 0x2F) break;  // end of track
    } else {
      return false;  // system messages other than these have no place in a file
    }
  }
  if (r.failed) return false;
  *end_tick = tick;
  return true;
}

// The instruments the notes are played with: every program a playing channel
// is given, the first one too when a note comes before any program change,
// and the fallbacks a synthesiser takes when a font lacks a bank's preset.
std::vector<PresetId> PresetsPlayed(const std::array<ChannelUse, 16>& channels) {
  std::vector<PresetId> presets;
  for (int channel = 0; channel < 16; ++channel) {
    const ChannelUse& use = channels[static_cast<std::size_t>(channel)];
    if (use.first_note == Never) continue;
    const bool drums = channel == DrumChannel;
    if (use.first_note < use.first_program)
      presets.push_back({drums ? DrumBank : std::uint16_t{0}, 0});
    for (const PresetId& p : use.programs) {
      presets.push_back(p);
      if (drums && p.program != 0) presets.push_back({DrumBank, 0});
      if (!drums && p.bank != 0) presets.push_back({0, p.program});
    }
  }
  std::sort(presets.begin(), presets.end());
  presets.erase(std::unique(presets.begin(), presets.end()), presets.end());
  return presets;
}

// The header chunk: how time is counted, and where the tracks begin.
struct Header {
  std::uint32_t division = 0;  // ticks a beat, or time code with the top bit set
  double time_code_rate = 0;   // ticks a second when the division counts time code
  std::size_t tracks_at = 0;
  bool time_code() const { return (division & 0x8000u) != 0; }
};

// The header, or an error.
std::string ReadHeader(std::span<const std::uint8_t> bytes, Header& header) {
  if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return "not a MIDI file";
  Reader r{bytes, 4};
  const std::uint32_t header_length = r.Big(4);
  const std::uint32_t format = r.Big(2);
  const std::uint32_t track_count = r.Big(2);
  header.division = r.Big(2);
  if (header_length < 6 || header_length - 6 > bytes.size() - 14 || format > 2 ||
      track_count == 0 || header.division == 0) {
    return "bad MIDI header";
  }
  // Time code: frames a second (negative, 29 meaning 29.97) times ticks a frame.
  const int fps = -static_cast<std::int8_t>(header.division >> 8);
  header.time_code_rate = (fps == 29 ? 29.97 : fps) * static_cast<int>(header.division & 0xFFu);
  if (header.time_code() && header.time_code_rate <= 0) return "bad MIDI time division";
  header.tracks_at = 8 + std::size_t{header_length};
  return {};
}

// Every track chunk from `at` on (other chunks are skipped); the last tick of
// the longest track, or an error.
std::string WalkTracks(std::span<const std::uint8_t> bytes, std::size_t at,
                       std::vector<Tempo>& tempos, std::array<ChannelUse, 16>& channels,
                       std::uint64_t& last_tick) {
  Reader r{bytes, at};
  int tracks = 0;
  std::size_t events = 0;
  while (r.at + 8 <= bytes.size()) {
    const bool is_track = std::memcmp(bytes.data() + r.at, "MTrk", 4) == 0;
    r.at += 4;
    const std::uint32_t length = r.Big(4);
    if (length > bytes.size() - r.at) return "a track runs past the end of the file";
    if (is_track) {
      std::uint64_t end = 0;
      if (!WalkTrack(bytes.subspan(r.at, length), tempos, channels, &end, events)) {
        return "damaged track " + std::to_string(tracks + 1);
      }
      if (events > MaxEvents) return "more than " + std::to_string(MaxEvents) + " events";
      last_tick = std::max(last_tick, end);
      ++tracks;
    }
    r.at += length;
  }
  return tracks == 0 ? "no tracks" : "";
}

// Milliseconds from the start to `last_tick`, following the tempo changes.
double LengthMs(const Header& header, std::vector<Tempo>& tempos, std::uint64_t last_tick) {
  if (header.time_code()) return static_cast<double>(last_tick) * 1000.0 / header.time_code_rate;
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  double ms = 0;
  std::uint64_t tick = 0;
  double us_per_beat = 500000;  // 120 beats a minute until told otherwise
  for (const Tempo& t : tempos) {
    if (t.tick >= last_tick) break;
    ms += static_cast<double>(t.tick - tick) * us_per_beat / header.division / 1000.0;
    tick = t.tick;
    us_per_beat = t.us_per_beat;
  }
  return ms + static_cast<double>(last_tick - tick) * us_per_beat / header.division / 1000.0;
}

}  // namespace

MidiFileInfo ReadMidiFileInfo(std::span<const std::uint8_t> bytes) {
  MidiFileInfo info;
  Header header;
  info.error = ReadHeader(bytes, header);
  if (!info.ok()) return info;
  std::vector<Tempo> tempos;
  std::array<ChannelUse, 16> channels;
  std::uint64_t last_tick = 0;
  info.error = WalkTracks(bytes, header.tracks_at, tempos, channels, last_tick);
  if (!info.ok()) return info;
  info.presets = PresetsPlayed(channels);
  const double ms = LengthMs(header, tempos, last_tick);
  info.length_ms = ms > 4.0e9 ? 4000000000u : static_cast<std::uint32_t>(ms + 0.5);
  return info;
}

}  // namespace pakumo
