#include "engine/soundfont/riff.h"

#include <limits>

namespace pakumo::soundfont {

FileReader::FileReader(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}

FileReader::~FileReader() {
  if (f_ != nullptr) std::fclose(f_);
}

std::uint64_t FileReader::Size() {
  if (std::fseek(f_, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(f_);
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool FileReader::Read(std::uint64_t at, void* out, std::size_t count) {
  if (at > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
  return std::fseek(f_, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(out, 1, count, f_) == count;
}

void ChunkWriter::Bytes(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + count);
}

std::size_t ChunkWriter::Open(const char* id, const char* list_type) {
  Tag(id);
  out.resize(out.size() + 4);
  const std::size_t body = out.size();
  if (list_type != nullptr) Tag(list_type);
  return body;
}

void ChunkWriter::Close(std::size_t body) {
  Put32(out.data() + body - 4, static_cast<std::uint32_t>(out.size() - body));
  if ((out.size() - body) % 2 != 0) out.push_back(0);
}

void ChunkWriter::Chunk(const char* id, const void* data, std::size_t count) {
  const std::size_t body = Open(id);
  Bytes(data, count);
  Close(body);
}

}  // namespace pakumo::soundfont
