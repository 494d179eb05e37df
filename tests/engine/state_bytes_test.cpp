// Fields written down as bytes and read back: the exact little-endian bytes
// of each kind of field, a writer that only measures, a reader that refuses
// what it can't take, the shape that tells two layouts apart, and the
// digest that tells a damaged state.
#include "engine/state_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace pakumo {
namespace {

enum class Colour : std::uint8_t { Red = 1, Blue = 7 };

struct Record {
  bool flag = true;
  std::int8_t small = -2;
  std::uint16_t half = 0x1234;
  std::int32_t negative = -3;
  std::uint64_t wide = 0x0102030405060708ull;
  float ratio = 1.0f;
  Colour colour = Colour::Blue;
  std::array<std::int16_t, 2> pair{-1, 2};

  template <typename Fields>
  void VisitState(Fields& fields) {
    fields(flag);
    fields(small);
    fields(half);
    fields(negative);
    fields(wide);
    fields(ratio);
    fields(colour);
    fields(pair);
  }
};

std::vector<std::uint8_t> Write(Record& record) {
  StateWriter measure;
  record.VisitState(measure);
  std::vector<std::uint8_t> bytes(measure.size());
  StateWriter writer(bytes);
  record.VisitState(writer);
  EXPECT_TRUE(writer.ok());
  EXPECT_EQ(writer.size(), bytes.size());
  return bytes;
}

TEST(StateBytesTest, EachFieldIsItsWidthLittleEndianAndReadsBackAsItWas) {
  Record record;
  const std::vector<std::uint8_t> bytes = Write(record);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{
                       0x01,                                            // flag
                       0xFE,                                            // small
                       0x34, 0x12,                                      // half
                       0xFD, 0xFF, 0xFF, 0xFF,                          // negative
                       0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // wide
                       0x00, 0x00, 0x80, 0x3F,                          // ratio
                       0x07,                                            // colour
                       0xFF, 0xFF, 0x02, 0x00,                          // pair
                   }));
  Record back{false, 0, 0, 0, 0, 0.0f, Colour::Red, {0, 0}};
  StateReader reader(bytes);
  back.VisitState(reader);
  EXPECT_TRUE(reader.done());
  EXPECT_EQ(Write(back), bytes);
}

// A reader stops at the first thing it can't take, and says so.
struct BadRead {
  const char* name;
  std::size_t keep;  // bytes of the good state kept
  std::size_t at;    // a byte changed, or SIZE_MAX for none
  std::uint8_t to;
  bool extra;  // one byte more at the end
};

class StateReaderRefusalTest : public ::testing::TestWithParam<BadRead> {};

TEST_P(StateReaderRefusalTest, Fails) {
  const BadRead& c = GetParam();
  Record record;
  std::vector<std::uint8_t> bytes = Write(record);
  bytes.resize(c.keep);
  if (c.at != SIZE_MAX) bytes[c.at] = c.to;
  if (c.extra) bytes.push_back(0);
  Record back;
  StateReader reader(bytes);
  back.VisitState(reader);
  EXPECT_FALSE(reader.done());
}

INSTANTIATE_TEST_SUITE_P(Table, StateReaderRefusalTest,
                         ::testing::Values(BadRead{"Empty", 0, SIZE_MAX, 0, false},
                                           BadRead{"CutInAField", 6, SIZE_MAX, 0, false},
                                           BadRead{"LastByteMissing", 24, SIZE_MAX, 0, false},
                                           BadRead{"ABoolOfTwo", 25, 0, 2, false},
                                           BadRead{"LeftOver", 25, SIZE_MAX, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StateBytesTest, ACheckThatFailsRefusesTheWholeRead) {
  std::vector<std::uint8_t> bytes{5};
  StateReader reader(bytes);
  std::uint8_t value = 0;
  reader(value);
  reader.Check(value < 5);
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(reader.ok());
  StateWriter writer;
  writer.Check(false);  // only a reader checks
  EXPECT_TRUE(writer.ok());
}

TEST(StateBytesTest, WordsGoAsOneBlockAndStillFitAWriterWithLittleRoom) {
  std::vector<std::uint32_t> words{0x11223344, 0xA0B0C0D0, 7};
  std::vector<std::uint8_t> bytes(12);
  StateWriter writer(bytes);
  writer.Words(words);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 0xD0, 0xC0, 0xB0, 0xA0, 7, 0,
                                              0, 0}));
  std::vector<std::uint8_t> short_of_room(5);
  StateWriter measuring(short_of_room);
  measuring.Words(words);
  EXPECT_EQ(measuring.size(), 12u);
  EXPECT_FALSE(measuring.ok());
  EXPECT_EQ(short_of_room, (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 0xD0}));

  std::vector<std::uint32_t> back(3);
  StateReader reader(bytes);
  reader.Words(back);
  EXPECT_TRUE(reader.done());
  EXPECT_EQ(back, words);
  StateReader short_reader(short_of_room);
  short_reader.Words(back);
  EXPECT_FALSE(short_reader.ok());
}

// Two layouts of the same size are told apart by their shape; the same
// layout has the same shape whatever its values.
TEST(StateBytesTest, TheShapeFollowsTheFieldsWidthsInTheirOrder) {
  auto shape = [](auto visit) {
    StateWriter writer;
    visit(writer);
    return writer.shape();
  };
  std::uint16_t a = 1, b = 2;
  std::uint32_t c = 3;
  std::uint8_t d = 4;
  const auto two_halves = shape([&](auto& f) { f(a), f(b); });
  EXPECT_EQ(two_halves, shape([&](auto& f) {
              std::uint16_t x = 9, y = 8;
              f(x), f(y);
            }));
  EXPECT_NE(two_halves, shape([&](auto& f) { f(c); }));
  EXPECT_NE(shape([&](auto& f) { f(c), f(d); }), shape([&](auto& f) { f(d), f(c); }));
  std::array<std::uint32_t, 1> one{};
  EXPECT_NE(shape([&](auto& f) { f.Words(one); }), shape([&](auto& f) { f(c); }));
}

TEST(StateBytesTest, ADigestChangesWithAnyOneByte) {
  std::vector<std::uint8_t> bytes(21);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
  const std::uint64_t digest = StateDigest(bytes);
  EXPECT_EQ(digest, StateDigest(bytes));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[i] ^= 0x10;
    EXPECT_NE(StateDigest(damaged), digest) << "byte " << i;
  }
  bytes.push_back(0);
  EXPECT_NE(StateDigest(bytes), digest) << "a zero byte more";
}

}  // namespace
}  // namespace pakumo
