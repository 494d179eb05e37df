// Before the best score is saved over a score file that held no score, what
// it held is copied beside it, so that it (a score with a digit flipped, say)
// can still be looked at or mended by hand. The save decides, under its lock
// and from what the file holds at that moment, whether a copy is needed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pakumo {

// The largest file the copy takes. A score file is a few bytes; one larger
// than this is not copied whole into memory, nor saved over.
constexpr std::size_t MaxBadScoreCopy = 16u << 20;

// Where the copy of the score file at `path` is kept: `path` + ".bad".
std::string BadScoreCopyPath(const std::string& path);

// Keeps `bytes`, what the score file at `path` held instead of a score, as
// its copy, written aside and renamed in place. There is at most one such
// copy: a copy that already holds the same bytes is left as it is, and one
// holding an earlier bad file is replaced, since the file about to be saved
// over is the one still to be kept. Returns 0, or the errno of the step that
// failed.
int KeepBadScoreFile(const std::string& path, std::string_view bytes);

}  // namespace pakumo
