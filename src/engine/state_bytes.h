// A moment of a running program written down as bytes, to come back to it
// later (a save state, a step back in time): each field at a fixed width,
// little-endian, in the order a visit names them, and read back in that
// order. One visit both writes and reads, so the two never drift apart:
//
//   template <typename Fields>
//   void Timer::VisitState(Fields& fields) {
//     fields(last_fire_);
//     fields(count_);
//     fields.Check(count_ >= 0);  // a reader refuses what can't be right
//   }
//
// Fields are bools, integers, enums, floats and arrays of them. A reader
// that meets a value it can't take, or runs out of bytes, fails; the fields
// it already wrote are then not to be trusted, and the caller puts back what
// it had (a copy it wrote first, say).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace pakumo {

namespace state_bytes {

template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// The unsigned word a field is kept in.
template <typename T>
using Word = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

template <typename T>
constexpr bool IsField = std::is_arithmetic_v<T> || std::is_enum_v<T>;

}  // namespace state_bytes

class StateWriter {
 public:
  static constexpr bool reading = false;

  // Writes into `out`. What does not fit is only counted, so a writer with
  // no room at all measures how many bytes a state takes.
  explicit StateWriter(std::span<std::uint8_t> out = {}) : out_(out) {}

  template <typename T>
  void operator()(T& value) {
    if constexpr (state_bytes::IsArray<T>::value) {
      for (auto& item : value) (*this)(item);
    } else {
      static_assert(state_bytes::IsField<T>, "a field of the state is a number, a bool or an enum");
      using W = state_bytes::Word<T>;
      W word = 0;
      if constexpr (std::is_same_v<T, bool>) {
        word = value ? 1 : 0;
      } else {
        static_assert(sizeof(T) == sizeof(W));
        std::memcpy(&word, &value, sizeof word);
      }
      for (std::size_t i = 0; i < sizeof(W); ++i) Put(static_cast<std::uint8_t>(word >> (8 * i)));
      Shape(sizeof(W));
    }
  }
  // Many 32-bit words at once (a picture's pixels).
  void Words(std::span<const std::uint32_t> words);
  // A writer has nothing to check; a visit calls this for the reader.
  void Check(bool) {}

  // Bytes written, or wanted when they did not all fit.
  std::size_t size() const { return size_; }
  bool ok() const { return size_ <= out_.size(); }
  // A digest of the fields' widths in their order: two programs that write
  // states of the same shape read each other's.
  std::uint64_t shape() const { return shape_; }

 private:
  void Put(std::uint8_t byte) {
    if (size_ < out_.size()) out_[size_] = byte;
    ++size_;
  }
  void Shape(std::uint64_t width) { shape_ = (shape_ ^ width) * 0x100000001b3ull; }

  std::span<std::uint8_t> out_;
  std::size_t size_ = 0;
  std::uint64_t shape_ = 0xcbf29ce484222325ull;
};

class StateReader {
 public:
  static constexpr bool reading = true;

  explicit StateReader(std::span<const std::uint8_t> in) : in_(in) {}

  template <typename T>
  void operator()(T& value) {
    if constexpr (state_bytes::IsArray<T>::value) {
      for (auto& item : value) (*this)(item);
    } else {
      static_assert(state_bytes::IsField<T>, "a field of the state is a number, a bool or an enum");
      using W = state_bytes::Word<T>;
      if (failed_ || in_.size() - at_ < sizeof(W)) {
        failed_ = true;
        return;
      }
      W word = 0;
      for (std::size_t i = 0; i < sizeof(W); ++i) word |= static_cast<W>(W{in_[at_++]} << (8 * i));
      if constexpr (std::is_same_v<T, bool>) {
        Check(word <= 1);
        value = word == 1;
      } else {
        std::memcpy(&value, &word, sizeof value);
      }
    }
  }
  void Words(std::span<std::uint32_t> words);
  // A value that can't be right fails the whole read.
  void Check(bool holds) {
    if (!holds) failed_ = true;
  }

  bool ok() const { return !failed_; }
  // Every byte read, and nothing left over.
  bool done() const { return !failed_ && at_ == in_.size(); }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// A 64-bit digest of the bytes, to tell a state damaged on its way from one
// that was written so (FNV-1a over little-endian 64-bit words, then the last
// bytes one by one; cheap enough for a state every frame).
std::uint64_t StateDigest(std::span<const std::uint8_t> bytes);

}  // namespace pakumo
