#include "engine/media_player.h"

namespace pakumo {
namespace {

// The tune's name without its folder, as the trace shows it.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// A notify value set since the last command decides for that one command;
// without it, only play asks for a notice.
bool Player::TakeNoticeRequest(bool default_request) {
  if (!notify_marked_) return default_request;
  notify_marked_ = false;
  return notify_;
}

void Player::Open() {
  if (observer_ != nullptr) observer_->OnMusic(MusicOp::Open, BaseName(file_name_), false);
  TakeNoticeRequest(false);
  if (open_) {
    device_->Close();
    open_ = false;
  }
  if (device_ != nullptr) open_ = device_->Open(file_name_);
}

void Player::Play() {
  if (observer_ != nullptr) observer_->OnMusic(MusicOp::Play, {}, false);
  const bool want_notice = TakeNoticeRequest(true);
  if (open_) device_->Play(want_notice);
}

void Player::Stop() {
  if (observer_ != nullptr) observer_->OnMusic(MusicOp::Stop, {}, false);
  TakeNoticeRequest(false);
  if (open_) device_->Stop();
}

void Player::Close() {
  if (observer_ != nullptr) observer_->OnMusic(MusicOp::Close, {}, false);
  TakeNoticeRequest(false);
  if (!open_) return;
  device_->Close();
  open_ = false;
}

void Player::SetNotify(bool value) {
  if (observer_ != nullptr) observer_->OnMusic(MusicOp::Notify, {}, value);
  notify_ = value;
  notify_marked_ = true;
}

}  // namespace pakumo
