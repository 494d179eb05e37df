/*
 * Turns the errno of a failed file step into an I/O error code, and a code into text for the
 * player. FileResultFromErrno pairs the code with the system's own wording, which the longer
 * FileErrorMessage can then add in brackets as the reason.
 */
#include "app/file_errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

// Maps errno after a failed step on `path` to a file error code.
int CodeFromErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      // The system gives ENOENT both for a missing file and for a missing folder above it, so the
      // folder is looked up: if it exists the code is 2, otherwise 3.
      return FolderExists(FolderOf(path)) ? file_error::FileNotFound : file_error::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return file_error::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return file_error::AccessDenied;
    case EMFILE:
    case ENFILE: return file_error::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return file_error::DiskFull;
    default: return err > 0 ? err : file_error::AccessDenied;
  }
}

}  // namespace

FileResult FileResultFromErrno(int err, const std::string& path) {
  // The errno is passed by value, so the folder lookup in CodeFromErrno cannot change which error
  // the text describes.
  return {CodeFromErrno(err, path), std::strerror(err)};
}

FileResult DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return {};
  return FileResultFromErrno(errno, path);
}

std::string FileErrorMessage(int code) {
  switch (code) {
    case file_error::FileNotFound: return "File not found (I/O error 2)";
    case file_error::PathNotFound: return "Path not found (I/O error 3)";
    case file_error::TooManyOpenFiles: return "Too many open files (I/O error 4)";
    case file_error::AccessDenied: return "File access denied (I/O error 5)";
    case file_error::ReadPastEnd: return "Read beyond end of file (I/O error 100)";
    case file_error::DiskFull: return "Disk full (I/O error 101)";
    case file_error::NotANumber: return "Invalid numeric input (I/O error 106)";
    default: return "I/O error " + std::to_string(code);
  }
}

std::string FileErrorMessage(int code, std::string_view path, std::string_view reason) {
  // Only the path is made printable here; the reason goes in as given, so the caller must pass
  // text fit to show.
  std::string message = FileErrorMessage(code) + ": " + PrintablePath(path);
  if (!reason.empty()) message.append(" (").append(reason).append(")");
  return message;
}

std::string MissingDataFolderHint(const std::string& folder) {
  // An empty hint means the data folder is there and nothing needs adding.
  if (FolderExists(folder + "/data")) return {};
  return "there is no data folder in " + PrintablePath(folder) +
         "; start the game with the launcher \"pakumo\" (it prepares ~/.local/share/pakumo) "
         "or with ./play.sh from the source folder";
}

}  // namespace pakumo
