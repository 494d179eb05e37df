/*
 * Reads byte ranges from a font file and builds RIFF chunks in memory. Reads seek first, so they
 * may come in any order, but a failed open leaves a null handle that must not reach them. The
 * writer reserves a size field when a chunk opens and fills it on closing, so nested chunks close
 * innermost first.
 */
#include "engine/soundfont/riff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace pakumo::soundfont {
namespace {

// Opens a regular file only, without waiting: a font named by the player
// may be a pipe that never answers, or a device. Anything but a regular
// file gives errno EINVAL, a folder EISDIR.
std::FILE* OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A mode still zero means fstat itself failed, so its errno is kept; close could overwrite it.
    const int err = S_ISDIR(st.st_mode) ? EISDIR : st.st_mode != 0 ? EINVAL : errno;
    ::close(fd);
    errno = err;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  // The stream owns the descriptor only once fdopen succeeds.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

FileReader::FileReader(const std::string& path) : f_(OpenRegularFile(path)) {}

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
  // An offset stays valid when `out` reallocates. It precedes the list type, so the size counts
  // those four bytes.
  const std::size_t body = out.size();
  if (list_type != nullptr) Tag(list_type);
  return body;
}

void ChunkWriter::Close(std::size_t body) {
  Put32(out.data() + body - 4, static_cast<std::uint32_t>(out.size() - body));
  // The pad byte comes after the size is written: a 3-byte body records 3 but takes 4, and an
  // enclosing chunk counts all 4.
  if ((out.size() - body) % 2 != 0) out.push_back(0);
}

void ChunkWriter::Chunk(const char* id, const void* data, std::size_t count) {
  const std::size_t body = Open(id);
  Bytes(data, count);
  Close(body);
}

}  // namespace pakumo::soundfont
