// RIFF files, the container of SoundFont 2: little-endian fields, a file read
// at given offsets, the chunks of a body held in memory, and a writer that
// fills in each chunk's size when the chunk is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace pakumo::soundfont {

inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Whether the four bytes at `p` are the chunk id or list type `tag`.
inline bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// A file opened for reading; every read says where it starts.
class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool open() const { return f_ != nullptr; }
  std::uint64_t Size();  // 0 when it can't be told
  // Exactly `count` bytes from `at`, or false.
  bool Read(std::uint64_t at, void* out, std::size_t count);

 private:
  std::FILE* f_;
};

// Hands each chunk of a body held in memory to take(id, data, size); false
// when a chunk runs past the end of the body (those before it were taken).
template <typename Take>
bool ForEachChunk(const std::vector<std::uint8_t>& body, Take take) {
  for (std::size_t at = 0; at + 8 <= body.size();) {
    const std::size_t size = Get32(body.data() + at + 4);
    if (size > body.size() - at - 8) return false;
    take(body.data() + at, body.data() + at + 8, size);
    at += 8 + size + (size & 1);
  }
  return true;
}

// Appends RIFF chunks to `out`.
struct ChunkWriter {
  std::vector<std::uint8_t> out;

  void Tag(const char* tag) { out.insert(out.end(), tag, tag + 4); }
  void Bytes(const void* data, std::size_t count);
  // Starts a chunk (a list when `list_type` is given); returns where its
  // body starts, for Close.
  std::size_t Open(const char* id, const char* list_type = nullptr);
  // Writes the size of the chunk whose body starts at `body`, and pads it
  // to an even length.
  void Close(std::size_t body);
  void Chunk(const char* id, const void* data, std::size_t count);
};

}  // namespace pakumo::soundfont
