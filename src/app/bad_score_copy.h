// Before the best score is saved over a score file that held no number, the
// file is copied beside it, so whatever it held (a score with a digit
// flipped, say) can still be looked at or mended by hand.
#pragma once

#include <string>

namespace pakumo {

struct BadScoreCopy {
  bool kept = false;  // the copy is in place: the score may be saved over the file
  std::string line;   // one line for standard error, saying what was done
};

// Copies the file at `path` to `path` + ".bad", written aside and renamed in
// place. There is at most one such copy: a copy that already holds the same
// bytes is left as it is, and one holding an earlier bad file is replaced,
// since the file about to be saved over is the one still to be kept. When
// the copy can't be made, `kept` is false and the line says why.
BadScoreCopy KeepBadScoreFile(const std::string& path);

}  // namespace pakumo
