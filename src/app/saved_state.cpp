/*
 * Fills in and checks the 40-byte header in front of a saved body, and words each refusal. Numbers
 * go through one pair of helpers, low byte first, so the layout does not depend on the machine's
 * byte order. The digest is computed from the body already in the buffer, so the fields must be
 * written before the header.
 */
#include "app/saved_state.h"

namespace pakumo {
namespace {

// Stored low byte first, 0x534D4B50 becomes 50 4B 4D 53, which reads "PKMS" in the file.
constexpr std::uint32_t Magic = 0x534D4B50;  // "PKMS"
constexpr std::uint32_t Format = 1;

void PutWord(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetWord(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  // Widened before the shift: a byte promoted to int could not be shifted by 32 or more.
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{in[at + i]} << (8 * i);
  return value;
}

}  // namespace

std::string_view RefusalText(StateRefusal refusal) {
  switch (refusal) {
    case StateRefusal::None: return "read";
    case StateRefusal::NotAState: return "it is not a saved moment of this game";
    case StateRefusal::OtherShape: return "it was saved by another version of the game";
    case StateRefusal::OtherGame: return "it was saved in another game";
    case StateRefusal::Damaged: return "it is damaged";
    case StateRefusal::BadValue: return "it holds values no game could reach";
  }
  return "it can't be read";
}

// Magic, format, shape, game, body size, digest of the body.
void SavedState::WriteHeader(std::span<std::uint8_t> out, std::uint64_t game) const {
  PutWord(out, 0, Magic, 4);
  PutWord(out, 4, Format, 4);
  PutWord(out, 8, shape_, 8);
  PutWord(out, 16, game, 8);
  PutWord(out, 24, body_size_, 8);
  PutWord(out, 32, StateDigest(out.subspan(HeaderSize, body_size_)), 8);
}

StateRefusal SavedState::CheckHeader(std::span<const std::uint8_t> in, std::uint64_t game) const {
  // The size comes first, so the header reads below stay inside `in`.
  if (in.size() < HeaderSize || GetWord(in, 0, 4) != Magic || GetWord(in, 4, 4) != Format)
    return StateRefusal::NotAState;
  if (GetWord(in, 16, 8) != game) return StateRefusal::OtherGame;
  if (GetWord(in, 8, 8) != shape_ || GetWord(in, 24, 8) != body_size_)
    return StateRefusal::OtherShape;
  // Bytes missing or left over are refused here, before the digest's subspan relies on a whole
  // body.
  if (in.size() != size()) return StateRefusal::NotAState;
  if (GetWord(in, 32, 8) != StateDigest(in.subspan(HeaderSize, body_size_)))
    return StateRefusal::Damaged;
  return StateRefusal::None;
}

}  // namespace pakumo
