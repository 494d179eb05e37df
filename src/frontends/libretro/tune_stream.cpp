/*
 * Plays a stereo Ogg Vorbis stream from memory through stb_vorbis. Open must succeed first;
 * without it Read, Skip and Seek do nothing. position_ counts stereo frames and is kept in step
 * with the decoder, except that setting it to length_ marks the stream as ended, whatever the
 * decoder's place. Read and Skip stop on that mark, and a Seek to an earlier frame leaves it.
 */
#include "frontends/libretro/tune_stream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>

namespace pakumo {

TuneStream::~TuneStream() {
  if (vorbis_ != nullptr) stb_vorbis_close(vorbis_);
}

bool TuneStream::Open(std::span<const std::uint8_t> ogg, int rate, std::string* error) {
  int code = 0;
  vorbis_ = stb_vorbis_open_memory(ogg.data(), static_cast<int>(ogg.size()), &code, nullptr);
  if (vorbis_ == nullptr) {
    if (error != nullptr)
      *error = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
  if (info.channels != 2 || static_cast<int>(info.sample_rate) != rate) {
    if (error != nullptr)
      *error = std::to_string(info.channels) + " channels at " + std::to_string(info.sample_rate) +
               " Hz, not stereo at " + std::to_string(rate) + " Hz";
    // Closed and set to null so that open() is false and the destructor doesn't close it again.
    stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    return false;
  }
  length_ = stb_vorbis_stream_length_in_samples(vorbis_);
  position_ = 0;
  return true;
}

std::size_t TuneStream::Read(float* out, std::size_t frames) {
  std::size_t done = 0;
  while (vorbis_ != nullptr && done < frames && position_ < length_) {
    const int wanted = static_cast<int>(std::min<std::size_t>(frames - done, 4096));
    // The last argument counts floats and the result counts frames: 4096 frames wanted is 8192
    // floats.
    const int got =
        stb_vorbis_get_samples_float_interleaved(vorbis_, 2, out + 2 * done, 2 * wanted);
    if (got <= 0) {
      position_ = length_;  // a stream that ends early is silent from there
      break;
    }
    done += static_cast<std::size_t>(got);
    position_ += static_cast<std::uint32_t>(got);
  }
  return done;
}

void TuneStream::Skip(std::size_t frames) {
  if (vorbis_ == nullptr) return;
  std::array<float, 2 * 512> block;
  while (frames > 0 && position_ < length_) {
    const int wanted = static_cast<int>(std::min<std::size_t>(frames, block.size() / 2));
    const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, 2, block.data(), 2 * wanted);
    if (got <= 0) {
      position_ = length_;
      return;
    }
    frames -= static_cast<std::size_t>(got);
    position_ += static_cast<std::uint32_t>(got);
  }
}

void TuneStream::Seek(std::uint32_t at) {
  if (vorbis_ == nullptr || at == position_) return;
  if (at >= length_) {
    position_ = length_;  // nothing more sounds; the next seek finds its place
    return;
  }
  // stb_vorbis_seek returns 0 on failure; the stream then goes back to its start and decodes up to
  // the place, at most 512 frames at a time, so 1200 frames take blocks of 512, 512 and 176.
  if (at != 0 && stb_vorbis_seek(vorbis_, at) != 0) {
    position_ = at;
    return;
  }
  stb_vorbis_seek_start(vorbis_);
  position_ = 0;
  Skip(at);
}

}  // namespace pakumo
