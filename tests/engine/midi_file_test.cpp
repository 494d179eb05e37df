// Reading a MIDI file's length and telling a damaged one apart, before the
// synthesiser gets it.
#include "engine/midi_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace pakumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Header(int format, int tracks, int division) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          0,
          static_cast<std::uint8_t>(format),
          0,
          static_cast<std::uint8_t>(tracks),
          static_cast<std::uint8_t>(division >> 8),
          static_cast<std::uint8_t>(division & 0xFF)};
}

Bytes Track(const Bytes& events) {
  const std::uint8_t head[] = {'M',
                               'T',
                               'r',
                               'k',
                               0,
                               0,
                               static_cast<std::uint8_t>(events.size() >> 8),
                               static_cast<std::uint8_t>(events.size() & 0xFF)};
  // Sized first and copied into: growing an 8-byte vector by insert trips a
  // false -Warray-bounds in GCC 12.
  Bytes out(std::size(head) + events.size());
  std::copy(std::begin(head), std::end(head), out.begin());
  std::copy(events.begin(), events.end(), out.begin() + std::ssize(head));
  return out;
}

Bytes File(Bytes header, std::initializer_list<Bytes> tracks) {
  for (const Bytes& t : tracks) header.insert(header.end(), t.begin(), t.end());
  return header;
}

const Bytes End{0x00, 0xFF, 0x2F, 0x00};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct LengthCase {
  const char* name;
  Bytes file;
  std::uint32_t length_ms;
};

TEST(MidiFileLength, FollowsTicksTempoAndTracks) {
  const LengthCase cases[] = {
      // 96 ticks a beat at the default 120 beats a minute: 192 ticks = 1 s.
      {"default tempo",
       File(Header(0, 1, 96),
            {Track(Join({{0x00, 0x90, 60, 100}, {0x81, 0x40, 0x80, 60, 0}, End}))}),
       1000},
      // Running status: the second note-on leaves out its status byte.
      {"running status",
       File(Header(0, 1, 96),
            {Track(Join({{0x00, 0x90, 60, 100, 0x60, 62, 100, 0x60, 0x80, 60, 0}, End}))}),
       1000},
      // 60 beats a minute from the start: 96 ticks = 1 s.
      {"tempo change",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90,
                                            60, 100, 0x60, 0x80, 60, 0},
                                           End}))}),
       1000},
      // Tempo in the first track of a format 1 file, a later end in the second.
      {"tempo from another track",
       File(Header(1, 2, 96), {Track(Join({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, End})),
                               Track(Join({{0x00, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0}, End}))}),
       2000},
      // Tempo halves after one beat: 0.5 s, then one beat at 60 a minute.
      {"tempo change mid-way",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0x90, 60, 100, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42,
                                            0x40, 0x60, 0x80, 60, 0},
                                           End}))}),
       1500},
      // Time code: 25 frames of 40 ticks a second; 1000 ticks = 1 s.
      {"time code", File(Header(0, 1, 0xE728), {Track(Join({{0x87, 0x68, 0xFF, 0x2F, 0x00}}))}),
       1000},
      // A system-exclusive message is skipped by its length.
      {"sysex",
       File(Header(0, 1, 96),
            {Track(Join({{0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x81, 0x40, 0x90, 60, 0}, End}))}),
       1000},
  };
  for (const LengthCase& c : cases) {
    const MidiFileInfo info = ReadMidiFileInfo(c.file);
    EXPECT_TRUE(info.ok()) << c.name << ": " << info.error;
    EXPECT_EQ(info.length_ms, c.length_ms) << c.name;
  }
}

TEST(MidiFileLength, DamagedFilesAreToldApart) {
  const Bytes good_track = Track(Join({{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}, End}));
  Bytes long_track = good_track;
  long_track[7] = 0x40;  // says it holds more than the file has
  Bytes cut = File(Header(0, 1, 96), {good_track});
  cut.resize(cut.size() - 5);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}},
      {"no tracks announced", File(Header(0, 0, 96), {good_track})},
      {"no track chunk", Header(0, 1, 96)},
      {"zero division", File(Header(0, 1, 0), {good_track})},
      // Time code with no ticks in a frame: its notes name an instrument all the same.
      {"time code without ticks", File(Header(0, 1, 0xE700), {good_track})},
      {"format 3", File(Header(3, 1, 96), {good_track})},
      {"track past the end", File(Header(0, 1, 96), {long_track})},
      {"cut off", cut},
      {"data byte without status", File(Header(0, 1, 96), {Track(Join({{0x00, 60, 100}, End}))})},
      {"endless length",
       File(Header(0, 1, 96), {Track({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
      {"header length past the end", {'M', 'T', 'h', 'd', 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    const MidiFileInfo info = ReadMidiFileInfo(c.file);
    EXPECT_FALSE(info.ok()) << c.name;
    EXPECT_TRUE(info.presets.empty()) << c.name << ": a damaged tune names no instruments";
  }
}

struct PresetCase {
  const char* name;
  Bytes file;
  std::vector<PresetId> presets;
};

// One track of `notes` notes all at its start, then its end: notes + 1 events.
std::vector<std::uint8_t> NotesAtOnce(int notes) {
  std::vector<std::uint8_t> track = {0x00, 0x90, 0x3C, 0x40};
  for (int i = 1; i < notes; ++i) track.insert(track.end(), {0x00, 0x3C, 0x40});
  track.insert(track.end(), {0x60, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0,    0,   0,   6,   0,
                                    0,   0,   1,   0,   0x60, 'M', 'T', 'r', 'k'};
  const auto size = static_cast<std::uint32_t>(track.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    file.push_back(static_cast<std::uint8_t>((size >> shift) & 0xFF));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// Notes by the million held the sound, and the game, for seconds: a tune of
// more than 10,000 events is refused.
TEST(MidiFileLength, ATuneOfTooManyEventsIsRefused) {
  EXPECT_EQ(ReadMidiFileInfo(NotesAtOnce(9999)).error, "");
  EXPECT_EQ(ReadMidiFileInfo(NotesAtOnce(10000)).error, "more than 10000 events");
  EXPECT_EQ(ReadMidiFileInfo(NotesAtOnce(3000000)).error, "more than 10000 events");
}

TEST(MidiFilePresets, NameTheInstrumentsTheNotesArePlayedWith) {
  const Bytes note_ch0{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
  const Bytes drum{0x00, 0x99, 36, 100, 0x60, 0x89, 36, 0};
  const PresetCase cases[] = {
      {"a note before any program change plays the first piano",
       File(Header(0, 1, 96), {Track(Join({note_ch0, End}))}),
       {{0, 0}}},
      {"a program change before the notes",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0xC0, 73}, note_ch0, End}))}),
       {{0, 73}}},
      {"running status after a program change",
       File(Header(0, 1, 96),
            {Track(Join({{0x00, 0xC0, 12, 0x00, 0x90, 60, 100, 0x60, 60, 0}, End}))}),
       {{0, 12}}},
      {"the tenth channel plays the drum kits",
       File(Header(0, 1, 96), {Track(Join({drum, End}))}),
       {{128, 0}}},
      {"a drum kit other than the first falls back to it",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0xC9, 25}, drum, End}))}),
       {{128, 0}, {128, 25}}},
      {"a bank select names the bank, with its bank-0 fallback",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0xB1, 0, 8, 0x00, 0xC1, 33, 0x00, 0x91, 40, 90},
                                           {0x60, 0x81, 40, 0},
                                           End}))}),
       {{0, 33}, {8, 33}}},
      {"a program on a silent channel is no instrument",
       File(Header(0, 1, 96), {Track(Join({{0x00, 0xC2, 80}, note_ch0, End}))}),
       {{0, 0}}},
      {"a note in one track before the program change in another",
       File(Header(1, 2, 96), {Track(Join({note_ch0, End})), Track(Join({{0x30, 0xC0, 40}, End}))}),
       {{0, 0}, {0, 40}}},
      {"every program a channel is given",
       File(Header(0, 1, 96),
            {Track(Join({{0x00, 0xC0, 1}, note_ch0, {0x00, 0xC0, 2}, note_ch0, End}))}),
       {{0, 1}, {0, 2}}},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MidiFileInfo info = ReadMidiFileInfo(c.file);
    ASSERT_TRUE(info.ok()) << info.error;
    EXPECT_EQ(info.presets, c.presets);
  }
}

}  // namespace
}  // namespace pakumo
