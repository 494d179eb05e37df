// A saved moment as one block of bytes, of the same size every time: a
// header saying what it is, the shape of its fields (so a build that saves
// other fields refuses it rather than misreading it), the game it belongs to
// (a watched replay's, or none), a digest of the fields, then the fields
// themselves as a visit names them (app/loop_state.h, and whatever the
// frontend keeps besides).
//
//   SavedState saved([&](auto& fields) { loop.VisitState(fields); ... });
//   saved.Save(out, game, visit);           // out: saved.size() bytes
//   if (saved.Read(in, game, visit) != StateRefusal::None) ... one line
//
// A read that is refused leaves everything as it was: the header and the
// digest are checked before anything is touched, and should a field still
// be refused on the way, the moment as it was before the read is put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/state_bytes.h"

namespace pakumo {

enum class StateRefusal : std::uint8_t {
  None,        // read
  NotAState,   // too short, or not ours
  OtherShape,  // saved by a build that keeps other fields
  OtherGame,   // saved while another replay played, or a replay while playing
  Damaged,     // the digest does not match the fields
  BadValue,    // a field holds what no run could have left
};

// Why a state was refused, in a message's words.
std::string_view RefusalText(StateRefusal refusal);

class SavedState {
 public:
  static constexpr std::size_t HeaderSize = 40;

  // Measures the fields the visit names.
  template <typename Visit>
  explicit SavedState(Visit&& visit) {
    StateWriter measure;
    visit(measure);
    body_size_ = measure.size();
    shape_ = measure.shape();
    before_.resize(body_size_);
  }

  // The bytes every state takes.
  std::size_t size() const { return HeaderSize + body_size_; }

  // Writes the moment into `out`; false when `out` is smaller than size().
  template <typename Visit>
  bool Save(std::span<std::uint8_t> out, std::uint64_t game, Visit&& visit) const {
    if (out.size() < size()) return false;
    StateWriter body(out.subspan(HeaderSize, body_size_));
    visit(body);
    if (!body.ok() || body.size() != body_size_) return false;
    WriteHeader(out, game);
    return true;
  }

  // Writes the header over a state whose body is already in place, as Save
  // does: for a state made by other means (the fuzz target's bodies).
  void Seal(std::span<std::uint8_t> out, std::uint64_t game) const {
    if (out.size() >= size()) WriteHeader(out, game);
  }

  // Reads a moment back; anything but StateRefusal::None leaves every field
  // as it was.
  template <typename Visit>
  StateRefusal Read(std::span<const std::uint8_t> in, std::uint64_t game, Visit&& visit) {
    const StateRefusal header = CheckHeader(in, game);
    if (header != StateRefusal::None) return header;
    StateWriter keep(before_);
    visit(keep);
    StateReader body(in.subspan(HeaderSize, body_size_));
    visit(body);
    if (body.done()) return StateRefusal::None;
    StateReader back(before_);
    visit(back);
    return StateRefusal::BadValue;
  }

 private:
  void WriteHeader(std::span<std::uint8_t> out, std::uint64_t game) const;
  StateRefusal CheckHeader(std::span<const std::uint8_t> in, std::uint64_t game) const;

  std::size_t body_size_ = 0;
  std::uint64_t shape_ = 0;
  std::vector<std::uint8_t> before_;  // the moment before a read, to put back
};

}  // namespace pakumo
