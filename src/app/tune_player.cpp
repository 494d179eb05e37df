/*
 * Turns each tune request into port calls, logging it first whether or not a tune is open. Play,
 * stop and close reach the port only while open_ is set; a notify request just leaves a mark for
 * the next command to use up.
 */
#include "app/tune_player.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pakumo {

// Reading clears the mark, so a notify of false silences the notice of one play, and the play
// after it asks again.
bool TunePlayer::TakeNoticeRequest(bool default_request) {
  if (!notify_marked_) return default_request;
  notify_marked_ = false;
  return notify_;
}

void TunePlayer::Carry(const TuneRequest& request) {
  if (log_ != nullptr) log_->Music(request.op, request.tune, request.notify);
  switch (request.op) {
    case MusicOp::Open:
      // Called only to clear the mark, so that it can't reach a later play.
      TakeNoticeRequest(false);
      Open(request.tune);
      break;
    case MusicOp::Play: {
      const bool want_notice = TakeNoticeRequest(true);
      if (open_) port_.PlayTune(want_notice);
      break;
    }
    case MusicOp::Notify:
      notify_ = request.notify;
      notify_marked_ = true;
      break;
    case MusicOp::Stop:
      TakeNoticeRequest(false);
      if (open_) port_.StopTune();
      break;
    case MusicOp::Close:
      TakeNoticeRequest(false);
      if (open_) port_.CloseTune();
      open_ = false;
      break;
  }
}

// The file name is the current directory, asked for anew, and the tune's name.
void TunePlayer::Open(std::string_view tune) {
  if (open_) {
    port_.CloseTune();
    open_ = false;
  }
  std::size_t length = 0;
  // The 3 keeps the unsigned size given to getcwd above zero. A 10-byte name leaves it 4340 bytes,
  // with room after it for the slash, the name and the ending zero.
  const bool fits = tune.size() + 3 <= path_.size();
  if (fits && getcwd(path_.data(), path_.size() - tune.size() - 2) != nullptr) {
    length = std::strlen(path_.data());
  } else {
    path_[0] = '.';  // no usable current directory: look right here
    length = 1;
  }
  path_[length++] = '/';
  const std::size_t name_length = std::min(tune.size(), path_.size() - length - 1);
  std::memcpy(path_.data() + length, tune.data(), name_length);
  path_[length + name_length] = '\0';
  open_ = port_.OpenTune(path_.data());
}

}  // namespace pakumo
