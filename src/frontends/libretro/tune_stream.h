// A tune rendered when the core was built, decoded as it plays: an Ogg
// Vorbis stream in memory, read with stb_vorbis. Opening it is the only
// step that allocates; reading and seeking allocate nothing, so a stream
// can be read in the middle of a frame, and put back to any sample for a
// moment read back from a save state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct stb_vorbis;

namespace pakumo {

class TuneStream {
 public:
  TuneStream() = default;
  TuneStream(const TuneStream&) = delete;
  TuneStream& operator=(const TuneStream&) = delete;
  ~TuneStream();

  // False, with `error` saying why, when the bytes are no stereo Ogg Vorbis
  // stream at `rate`. The bytes must outlive the stream.
  bool Open(std::span<const std::uint8_t> ogg, int rate, std::string* error);
  bool open() const { return vorbis_ != nullptr; }

  // Decodes up to `frames` stereo frames (interleaved) into `out` from where
  // the stream stands; the frames decoded, fewer at its end.
  std::size_t Read(float* out, std::size_t frames);
  // Skips `frames` without handing them out.
  void Skip(std::size_t frames);
  // Stands at frame `at` (the start when past the end).
  void Seek(std::uint32_t at);
  std::uint32_t position() const { return position_; }
  std::uint32_t length() const { return length_; }

 private:
  stb_vorbis* vorbis_ = nullptr;
  std::uint32_t position_ = 0;
  std::uint32_t length_ = 0;
};

}  // namespace pakumo
