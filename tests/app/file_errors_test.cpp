// What the player is told when a step on a file fails: the error box's
// codes and wording, and the hint for a folder without a data folder.
#include "app/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// ENOENT alone does not say whether the file or its folder is missing, so FileResultFromErrno
// takes the path as well: the same errno gives FileNotFound for here and PathNotFound for nowhere.
TEST(FileResultFromErrno, TellsAMissingFileFromAMissingFolder) {
  testing::ScratchFolder scratch{"pakumo-errors"};
  const std::string here = (scratch.path() / "ranking.pkm").string();
  // The folder "gone" is never made, so this path lacks its folder as well as its file.
  const std::string nowhere = (scratch.path() / "gone" / "ranking.pkm").string();
  struct Case {
    int err;
    // A reference, so the strings must outlive the table; here and nowhere are declared before it
    // for that.
    const std::string& path;
    int code;
  };
  // Several errno values share a code: EACCES, EROFS and EISDIR all become AccessDenied, ENOSPC
  // and EDQUOT both DiskFull. ENOTDIR gives PathNotFound even for here, whose folder exists.
  const Case cases[] = {
      {ENOENT, here, file_error::FileNotFound},
      {ENOENT, nowhere, file_error::PathNotFound},
      {ENOTDIR, here, file_error::PathNotFound},
      {EACCES, here, file_error::AccessDenied},
      {EROFS, here, file_error::AccessDenied},
      {EISDIR, here, file_error::AccessDenied},
      {EMFILE, here, file_error::TooManyOpenFiles},
      {ENOSPC, here, file_error::DiskFull},
      {EDQUOT, here, file_error::DiskFull},
      // Anything else keeps the system's own number.
      {EIO, here, EIO},
  };
  for (const Case& c : cases) {
    const FileResult result = FileResultFromErrno(c.err, c.path);
    EXPECT_EQ(result.error, c.code) << c.err << " " << c.path;
    // The reason keeps the system's wording for the errno passed in, so EACCES and EROFS still
    // read differently although they share a code.
    EXPECT_EQ(result.reason, std::strerror(c.err)) << c.err;
  }
}

// The second call finds the folder but no file, hence FileNotFound and not PathNotFound.
TEST(DeleteFile, DeletesOnceThenSaysTheFileIsNotThere) {
  testing::ScratchFolder scratch{"pakumo-errors"};
  const std::string path = (scratch.path() / "fps.txt").string();
  // The stream is a temporary, closed at the end of this statement, so the file is written before
  // DeleteFile runs.
  std::ofstream(path) << "anything";
  EXPECT_EQ(DeleteFile(path).error, 0);
  EXPECT_FALSE(fs::exists(path));
  const FileResult again = DeleteFile(path);
  EXPECT_EQ(again.error, file_error::FileNotFound);
  EXPECT_EQ(again.reason, "No such file or directory");
}

TEST(FileErrorMessage, NamesEachFailure) {
  struct Case {
    int code;
    const char* message;
  };
  // The numbers are written out in the expected text, not built from the constants, so these rows
  // pin what the player reads.
  const Case cases[] = {
      {file_error::FileNotFound, "File not found (I/O error 2)"},
      {file_error::PathNotFound, "Path not found (I/O error 3)"},
      {file_error::TooManyOpenFiles, "Too many open files (I/O error 4)"},
      {file_error::AccessDenied, "File access denied (I/O error 5)"},
      {file_error::ReadPastEnd, "Read beyond end of file (I/O error 100)"},
      {file_error::DiskFull, "Disk full (I/O error 101)"},
      {file_error::NotANumber, "Invalid numeric input (I/O error 106)"},
      // A code without a name of its own still tells its number.
      {28, "I/O error 28"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileErrorMessage(c.code), c.message) << c.code;
}

// Each code's wording, then the file and the reason; a step without a
// reason names the file alone.
TEST(FileErrorMessage, NamesTheFileAndTheReason) {
  struct Case {
    int code;
    const char* reason;
    const char* message;
  };
  const std::string path = "/home/player/games/data/ranking.pkm";
  // Quotes inside a reason pass through as they are, as the NotANumber row shows with "lots".
  const Case cases[] = {
      {file_error::FileNotFound, "No such file or directory",
       "File not found (I/O error 2): /home/player/games/data/ranking.pkm (No such file or "
       "directory)"},
      {file_error::PathNotFound, "No such file or directory",
       "Path not found (I/O error 3): /home/player/games/data/ranking.pkm (No such file or "
       "directory)"},
      {file_error::TooManyOpenFiles, "Too many open files",
       "Too many open files (I/O error 4): /home/player/games/data/ranking.pkm (Too many open "
       "files)"},
      {file_error::AccessDenied, "the file is read-only",
       "File access denied (I/O error 5): /home/player/games/data/ranking.pkm (the file is "
       "read-only)"},
      {file_error::ReadPastEnd, "",
       "Read beyond end of file (I/O error 100): /home/player/games/data/ranking.pkm"},
      {file_error::DiskFull, "No space left on device",
       "Disk full (I/O error 101): /home/player/games/data/ranking.pkm (No space left on device)"},
      {file_error::NotANumber, R"(found "lots")",
       R"(Invalid numeric input (I/O error 106): /home/player/games/data/ranking.pkm )"
       R"((found "lots"))"},
      {28, "No space left on device",
       "I/O error 28: /home/player/games/data/ranking.pkm (No space left on device)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileErrorMessage(c.code, path, c.reason), c.message) << c.code;
}

// The newline in the path must come out as the four characters \x0a. The expected text is a raw
// string, in which that backslash starts no escape.
TEST(FileErrorMessage, EscapesThePathToKeepOneLine) {
  EXPECT_EQ(FileErrorMessage(file_error::PathNotFound, "/tmp/two\nlines/data/ranking.pkm",
                             "No such file or directory"),
            R"(Path not found (I/O error 3): /tmp/two\x0alines/data/ranking.pkm (No such file )"
            R"(or directory))");
}

// One folder goes through three states: nothing called data, a plain file of that name, then a
// real data folder. Only the last gives an empty hint.
TEST(MissingDataFolderHint, OnlyWhenTheFolderHasNoDataFolder) {
  testing::ScratchFolder scratch{"pakumo-hint"};
  const std::string folder = scratch.path().string();
  EXPECT_EQ(MissingDataFolderHint(folder),
            "there is no data folder in " + folder +
                "; start the game with the launcher \"pakumo\" (it prepares "
                "~/.local/share/pakumo) or with ./play.sh from the source folder");
  std::ofstream(scratch.path() / "data") << "a file";
  EXPECT_NE(MissingDataFolderHint(folder), "") << "a file named data is no folder";
  // The file has to go first, as create_directory cannot make a folder where a file of the same
  // name stands.
  fs::remove(scratch.path() / "data");
  fs::create_directory(scratch.path() / "data");
  EXPECT_EQ(MissingDataFolderHint(folder), "") << "the folder is there, the file need not be";
}

// The hint escapes a newline as the error message does. The expected text here is an ordinary
// literal, so the backslash is doubled to stand for one.
TEST(MissingDataFolderHint, EscapesTheFolder) {
  testing::ScratchFolder scratch{"pakumo-hint"};
  const fs::path odd = scratch.path() / "new\nline";
  // The folder itself exists and is empty, so what the hint misses is the data folder inside it.
  fs::create_directory(odd);
  EXPECT_EQ(MissingDataFolderHint(odd.string()),
            "there is no data folder in " + scratch.path().string() +
                "/new\\x0aline; start the game with the launcher \"pakumo\" (it prepares "
                "~/.local/share/pakumo) or with ./play.sh from the source folder");
}

}  // namespace
}  // namespace pakumo
