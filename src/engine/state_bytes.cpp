/*
 * Copies blocks of 32-bit words to and from a state as little-endian bytes, in one go where the
 * machine's own order matches, and digests a state's bytes.
 */
#include "engine/state_bytes.h"

namespace pakumo {

void StateWriter::Words(std::span<const std::uint32_t> words) {
  Shape(0x10000 + words.size());  // a block of words, told from single fields
  // When only measuring, size_ may already be past the end; testing that first keeps the
  // subtraction from wrapping to a huge room.
  if (size_ <= out_.size() && out_.size() - size_ >= words.size() * 4) {
    std::uint8_t* to = out_.data() + size_;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(to, words.data(), words.size() * 4);
    } else {
      for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b) to[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    }
    size_ += words.size() * 4;
    return;
  }
  // Put stores what still fits and counts the rest, so size() gives the full need.
  for (std::uint32_t word : words)
    for (int b = 0; b < 4; ++b) Put(static_cast<std::uint8_t>(word >> (8 * b)));
}

void StateReader::Words(std::span<std::uint32_t> words) {
  // at_ never passes the end, so the subtraction can't wrap; a short input leaves words and at_
  // unchanged.
  if (failed_ || in_.size() - at_ < words.size() * 4) {
    failed_ = true;
    return;
  }
  const std::uint8_t* from = in_.data() + at_;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(words.data(), from, words.size() * 4);
  } else {
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::uint32_t word = 0;
      for (int b = 0; b < 4; ++b) word |= std::uint32_t{from[4 * i + b]} << (8 * b);
      words[i] = word;
    }
  }
  at_ += words.size() * 4;
}

std::uint64_t StateDigest(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t Prime = 0x100000001b3ull;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::size_t i = 0;
  // With 19 bytes, two words go in first, then bytes 16 to 18 singly.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= std::uint64_t{bytes[i + b]} << (8 * b);
    hash = (hash ^ word) * Prime;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * Prime;
  return hash;
}

}  // namespace pakumo
