// The small file steps: what a path is, where the program runs, and the
// loops that read and write a file descriptor to the end.
#include "engine/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// Every kind of thing a path can name, and what each question answers.
TEST(Files, WhatAPathNames) {
  testing::ScratchFolder scratch{"pakumo-files"};
  const fs::path dir = scratch.path();
  testing::WriteAll(dir / "file", "x");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file", dir / "link_to_file");
  fs::create_symlink(dir / "folder", dir / "link_to_folder");
  fs::create_symlink(dir / "gone", dir / "dangling_link");
  // Opening a pipe for reading normally waits for a writer, and this one has none. A check that
  // simply opened the path would hang here instead of answering.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    bool regular_file;
    bool folder;
  };
  // A link answers for what it leads to, and a dangling one counts as missing. The pipe exists but
  // is neither a regular file nor a folder.
  const Case cases[] = {
      {"missing", false, false},       {"file", true, false},
      {"folder", false, true},         {"link_to_file", true, false},
      {"link_to_folder", false, true}, {"dangling_link", false, false},
      {"pipe", false, false},
  };
  for (const Case& c : cases) {
    const std::string path = (dir / c.name).string();
    EXPECT_EQ(RegularFileExists(path), c.regular_file) << c.name;
    // Shares its expected column with the line above, since no case holds a regular file that is
    // meant to be unreadable.
    EXPECT_EQ(ReadableRegularFile(path), c.regular_file) << c.name;
    EXPECT_EQ(FolderExists(path), c.folder) << c.name;
  }
}

TEST(Files, FolderOf) {
  // The edges are a bare name, which gives "." rather than an empty string, and a file directly
  // under the root, which keeps the slash. A trailing slash ends the folder part, so "data/" gives
  // "data".
  const std::pair<const char*, const char*> cases[] = {
      {"ranking.pkm", "."},
      {"data/ranking.pkm", "data"},
      {"/home/p/data/ranking.pkm", "/home/p/data"},
      {"/ranking.pkm", "/"},
      {"data/", "data"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(Files, CurrentDirectoryIsAskedForAnew) {
  testing::ScratchFolder scratch{"pakumo-files"};
  // The working directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const fs::path before = fs::current_path();
  // The system reports the working directory with links resolved. Without canonical the comparison
  // would fail wherever the scratch folder is reached through a link.
  const std::string dir = fs::canonical(scratch.path()).string();
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_EQ(InCurrentDirectory("data/fps.txt"), dir + "/data/fps.txt");
  // The root already ends in a slash, so joining a name to it must not produce "//data/fps.txt". A
  // directory remembered from the first call would also show up here.
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(CurrentDirectory(), "/");
  EXPECT_EQ(InCurrentDirectory("data/fps.txt"), "/data/fps.txt");
  fs::current_path(before);
}

class ReadInChunksTest : public ::testing::Test {
 protected:
  // Writes the file, opens it for reading and keeps the descriptor for TearDown to close. Meant to
  // be called once per test: a second call would overwrite fd_, and the first descriptor would
  // stay open.
  int Open(const std::string& contents) {
    testing::WriteAll(path_, contents);
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_;
  }
  void TearDown() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // path_ is built from scratch_, so scratch_ has to be declared first.
  testing::ScratchFolder scratch_{"pakumo-files"};
  const fs::path path_ = scratch_.path() / "file";
  // -1 means nothing is open, and TearDown then closes nothing.
  int fd_ = -1;
};

TEST_F(ReadInChunksTest, ReadsToTheEndInOrder) {
  std::string contents;
  // The numbers 0 to 2999 with their commas make 10890 + 3000 = 13890 bytes. As the text keeps
  // changing, a lost, repeated or swapped chunk would show.
  for (int i = 0; i < 3000; ++i) contents += std::to_string(i) + ",";  // several chunks
  std::string read;
  int chunks = 0;
  EXPECT_EQ(ReadInChunks(Open(contents),
                         [&](std::string_view chunk) {
                           // The view owns no bytes, so the text is copied out before the callback
                           // returns. Returning true asks for the next chunk.
                           read.append(chunk);
                           ++chunks;
                           return true;
                         }),
            0);
  EXPECT_EQ(read, contents);
  EXPECT_GT(chunks, 1);
}

TEST_F(ReadInChunksTest, AnEmptyFileHandsOverNothing) {
  int chunks = 0;
  // The end of the file is reported by the return value alone; the callback is not run with an
  // empty chunk to mark it.
  EXPECT_EQ(ReadInChunks(Open(""),
                         [&](std::string_view) {
                           ++chunks;
                           return true;
                         }),
            0);
  EXPECT_EQ(chunks, 0);
}

TEST_F(ReadInChunksTest, StopsWhenTold) {
  // Kept in a variable because the file offset is asked for afterwards. Stopping early is not an
  // error: the result is 0, as at the end of the file, and the descriptor stays open.
  const int fd = Open(std::string(100000, 'a'));
  int chunks = 0;
  EXPECT_EQ(ReadInChunks(fd,
                         [&](std::string_view) {
                           ++chunks;
                           return false;
                         }),
            0);
  EXPECT_EQ(chunks, 1);
  // Nothing past the first chunk was read.
  EXPECT_LT(::lseek(fd, 0, SEEK_CUR), 100000);
}

TEST(ReadInChunks, AFailedReadGivesItsErrno) {
  EXPECT_EQ(ReadInChunks(-1, [](std::string_view) { return true; }), EBADF);
  testing::ScratchFolder scratch{"pakumo-files"};
  // A folder can be opened for reading, but read on it fails, so this error comes from the read
  // itself on a valid descriptor.
  const int folder = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(ReadInChunks(folder, [](std::string_view) { return true; }), EISDIR);
  ::close(folder);
}

TEST(WriteAllBytes, WritesEveryByteOrSaysWhyNot) {
  testing::ScratchFolder scratch{"pakumo-files"};
  const fs::path path = scratch.path() / "file";
  // A single write may take fewer bytes than it was given, so success has to mean that the whole
  // buffer went out, which the comparison below confirms.
  const std::string contents(200000, 'b');
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(WriteAllBytes(fd, contents.data(), contents.size()));
  ::close(fd);
  EXPECT_EQ(testing::ReadAll(path), contents);

  // Cleared first, so that a value left by an earlier call cannot pass for the one expected here.
  errno = 0;
  EXPECT_FALSE(WriteAllBytes(-1, "x", 1));
  EXPECT_EQ(errno, EBADF);
  // Every write to this device fails as if the disk were full. Where it does not exist, the check
  // is left out.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full >= 0) {
    errno = 0;
    EXPECT_FALSE(WriteAllBytes(full, "x", 1));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
  }
}

// The one safe opening every reader goes through (the score file, the
// settings, replays, tunes): what it reads, and what it refuses and why,
// at once and without reading a byte too many.
TEST(ReadBoundedFile, ReadsARegularFileAndRefusesAnythingElse) {
  testing::ScratchFolder scratch{"pakumo-bounded"};
  const fs::path dir = scratch.path();
  // The limit used below is 10 bytes, so these two files sit exactly on it and one past it.
  testing::WriteAll(dir / "ten", "0123456789");
  testing::WriteAll(dir / "eleven", "0123456789A");
  fs::create_symlink("ten", dir / "link_to_ten");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A device that never runs out of bytes: reading it to the end would not finish, so it has to be
  // refused by its kind.
  fs::create_symlink("/dev/zero", dir / "dev_zero");
  fs::create_symlink("gone", dir / "dangling");
  {
    // The unnamed stream is destroyed at the end of this statement, so the byte is written and the
    // file closed before it is resized.
    std::ofstream(dir / "sparse") << "x";
    // 2147483648 is one more than a 32-bit int can hold; a size narrowed to int would turn
    // negative and slip under the limit.
    fs::resize_file(dir / "sparse", std::uintmax_t{1} << 31);  // 2 GiB, nothing on disk
  }
  struct Case {
    const char* name;
    std::string bytes;
    int error;
    std::string reason;
  };
  // A refusal gives no bytes at all, so "eleven" is not cut down to ten. Failures of the system
  // keep their errno and its usual text, while the two refusals by size and kind have codes and
  // wording of their own.
  const Case cases[] = {
      {"ten", "0123456789", 0, ""},
      {"link_to_ten", "0123456789", 0, ""},
      {"eleven", "", FileTooLarge, "larger than 10 bytes"},
      {"folder", "", EISDIR, "Is a directory"},
      {"pipe", "", NotARegularFile, "not a regular file"},
      {"dev_zero", "", NotARegularFile, "not a regular file"},
      {"dangling", "", ENOENT, "No such file or directory"},
      {"sparse", "", FileTooLarge, "larger than 10 bytes"},
  };
  for (const Case& c : cases) {
    const FileBytes read = ReadBoundedFile((dir / c.name).string(), 10);
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_EQ(read.reason, c.reason) << c.name;
  }
}

TEST(SizeText, SaysALimitAsAPlayerReadsIt) {
  EXPECT_EQ(SizeText(4096), "4 KiB");
  // 16 * 1048576 bytes. The sizes given in KiB and MiB are whole multiples of their unit; 1000 is
  // not a multiple of 1024 and stays in bytes.
  EXPECT_EQ(SizeText(16u << 20), "16 MiB");
  EXPECT_EQ(SizeText(512u << 20), "512 MiB");
  EXPECT_EQ(SizeText(1000), "1000 bytes");
}

// A save goes where a chain of links ends, relative links read from the
// link's own folder; a link that leads nowhere yet gives its target.
TEST(LinkTarget, FollowsTheChainToItsEnd) {
  testing::ScratchFolder scratch{"pakumo-links"};
  const fs::path dir = scratch.path();
  fs::create_directory(dir / "far");
  testing::WriteAll(dir / "far" / "file", "x");
  fs::create_symlink("far/middle", dir / "near");
  // Read from the folder "far", where this link lies, the target is far/file. Resolved from the
  // folder of "near", where the chain began, it would wrongly name a file beside "far".
  fs::create_symlink("file", dir / "far" / "middle");
  fs::create_symlink(dir / "far" / "not_yet", dir / "dangling");
  EXPECT_EQ(LinkTarget((dir / "far" / "file").string()), (dir / "far" / "file").string());
  EXPECT_EQ(LinkTarget((dir / "near").string()), (dir / "far" / "file").string());
  EXPECT_EQ(LinkTarget((dir / "dangling").string()), (dir / "far" / "not_yet").string());
  // A path that does not exist and is no link comes back unchanged, so a first save can create it.
  EXPECT_EQ(LinkTarget((dir / "missing").string()), (dir / "missing").string());
}

}  // namespace
}  // namespace pakumo
