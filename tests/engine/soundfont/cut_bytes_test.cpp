// The cut of a hand-made font, byte for byte: a change to how the cutter is
// written must not change one byte of what it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/soundfont/sound_font.h"
#include "font_builder.h"

namespace pakumo::testing {
namespace {

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Tag(const char* tag) { return Bytes(tag, tag + 4); }
Bytes U16(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
Bytes U32(std::uint32_t v) { return Cat({U16(v & 0xFFFF), U16(v >> 16)}); }
Bytes Zeros(std::size_t count) { return Bytes(count, 0); }
// `text` and its ending zero.
Bytes Text(const std::string& text) { return Cat({Bytes(text.begin(), text.end()), Zeros(1)}); }
// A name field of 20 bytes.
Bytes Name(const std::string& name) { return Cat({Text(name), Zeros(19 - name.size())}); }
Bytes Points(std::initializer_list<int> points) {
  Bytes out;
  for (int p : points) out = Cat({out, U16(static_cast<std::uint16_t>(p))});
  return out;
}
Bytes Chunk(const char* id, std::uint32_t size) { return Cat({Tag(id), U32(size)}); }
Bytes List(const char* type, std::uint32_t size) { return Cat({Chunk("LIST", size), Tag(type)}); }

Bytes PresetRecord(const std::string& name, int program, int bag) {
  return Cat({Name(name), U16(program), U16(0), U16(bag), Zeros(12)});
}
Bytes SampleRecord(const std::string& name, std::uint32_t start, std::uint32_t end,
                   std::uint32_t loop_start, std::uint32_t loop_end, std::uint32_t rate, int key,
                   int link, int type) {
  return Cat({Name(name), U32(start), U32(end), U32(loop_start), U32(loop_end), U32(rate),
              Bytes{static_cast<std::uint8_t>(key), 0}, U16(link), U16(type)});
}

struct Piece {
  const char* what;
  Bytes bytes;
};

using CutBytes = FontFiles;

TEST_F(CutBytes, BellsAndStringsOfTheTinyFont) {
  const SoundFontIndex index = SoundFontIndex::Read(Write(Assemble(Flatten(Tiny()))));
  ASSERT_TRUE(index.ok()) << index.error();
  const std::vector<PresetId> asked{{0, 7}, {0, 5}};
  const Bytes cut = index.Subset(asked);

  // Bells (0:5) plays bells, which plays bell; Strings (0:7) plays strings,
  // which plays left, which brings right. dust, dusty and Dust are left
  // out, so bells becomes instrument 0 and bell sample 0.
  const Piece pieces[] = {
      {"RIFF", Cat({Chunk("RIFF", 964), Tag("sfbk")})},
      {"INFO", List("INFO", 54)},
      {"ifil", Cat({Chunk("ifil", 4), U16(2), U16(1)})},
      {"isng", Cat({Chunk("isng", 8), Text("EMU8000")})},
      {"INAM", Cat({Chunk("INAM", 14), Text("pakumo subset")})},
      {"sdta", List("sdta", 324)},
      // (8 + 46) + (5 + 46) + (5 + 46) points of two bytes.
      {"smpl", Chunk("smpl", 312)},
      {"bell's points", Points({100, -200, 300, -400, 500, -600, 700, -800})},
      {"bell's gap", Zeros(2 * 46)},
      {"right's points", Points({11, 12, 13, 14, 15})},
      {"right's gap", Zeros(2 * 46)},
      {"left's points", Points({-11, -12, -13, -14, -15})},
      {"left's gap", Zeros(2 * 46)},
      {"pdta", List("pdta", 558)},
      {"phdr", Cat({Chunk("phdr", 3 * 38), PresetRecord("Bells", 5, 0),
                    PresetRecord("Strings", 7, 2), PresetRecord("EOP", 0, 3)})},
      {"pbag",
       Cat({Chunk("pbag", 4 * 4), U16(0), U16(0), U16(1), U16(1), U16(2), U16(1), U16(3), U16(1)})},
      {"pmod", Cat({Chunk("pmod", 2 * 10), Mod(3), Zeros(10)})},
      // Coarse tune 2; instrument 0 (bells); instrument 1 (strings).
      {"pgen",
       Cat({Chunk("pgen", 4 * 4), U16(51), U16(2), U16(41), U16(0), U16(41), U16(1), Zeros(4)})},
      {"inst", Cat({Chunk("inst", 3 * 22), Name("bells"), U16(0), Name("strings"), U16(2),
                    Name("EOI"), U16(3)})},
      {"ibag",
       Cat({Chunk("ibag", 4 * 4), U16(0), U16(0), U16(1), U16(1), U16(3), U16(1), U16(4), U16(2)})},
      {"imod", Cat({Chunk("imod", 3 * 10), Mod(1), Mod(2), Zeros(10)})},
      // Pan 200; key range 0-127; sample 0 (bell); sample 2 (left).
      {"igen", Cat({Chunk("igen", 5 * 4), U16(17), U16(200), U16(43), U16(0x7F00), U16(53), U16(0),
                    U16(53), U16(2), Zeros(4)})},
      // Each sample moved to where its points now lie, its loop with it;
      // right and left name each other by their new numbers.
      {"shdr",
       Cat({Chunk("shdr", 4 * 46), SampleRecord("bell", 0, 8, 2, 6, 32000, 72, 0, 1),
            SampleRecord("right", 54, 59, 55, 58, 22050, 60, 2, 2),
            SampleRecord("left", 105, 110, 106, 109, 22050, 60, 1, 4), Name("EOS"), Zeros(26)})},
  };
  std::size_t at = 0;
  for (const Piece& piece : pieces) {
    ASSERT_LE(at + piece.bytes.size(), cut.size()) << piece.what;
    EXPECT_EQ(Bytes(cut.begin() + static_cast<std::ptrdiff_t>(at),
                    cut.begin() + static_cast<std::ptrdiff_t>(at + piece.bytes.size())),
              piece.bytes)
        << piece.what;
    at += piece.bytes.size();
  }
  EXPECT_EQ(at, cut.size());
  EXPECT_EQ(cut.size(), 972u);
}

}  // namespace
}  // namespace pakumo::testing
