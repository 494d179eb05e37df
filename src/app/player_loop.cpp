#include "app/player_loop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pakumo {

void InputLatch::Hold(InputSource source, InputStates held) {
  InputStates& was = held_[static_cast<std::size_t>(source)];
  if (active_) pressed_ |= held & ~was;
  was = held;
}

void InputLatch::ReleaseAll() { held_.fill(0); }

void InputLatch::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  pressed_ = 0;
}

InputStates InputLatch::held() const {
  InputStates states = 0;
  for (const InputStates source : held_) states |= source;
  return states;
}

InputStates InputLatch::Read() {
  const InputStates states = active_ ? held() | pressed_ : 0;
  pressed_ = 0;
  return states;
}

PlayerLoop::PlayerLoop(Port& port, ImageList pictures, const Settings& settings,
                       std::uint32_t now_ms, CallLog* log)
    : timer_(now_ms - FrameTimer::Interval),
      session_(port, std::move(pictures), timer_, log),
      now_ms_(now_ms),
      volume_(settings.volume),
      muted_(settings.muted) {}

void PlayerLoop::Shown(bool focused) {
  focused_ = focused;
  latch_.set_active(!standing_still());
  changes_.hold = standing_still();
  changes_.volume = true;
}

void PlayerLoop::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  StandStillOrGo();
}

void PlayerLoop::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  StandStillOrGo();
}

void PlayerLoop::StandStillOrGo() {
  latch_.set_active(!standing_still());
  changes_.hold = true;
  if (!volume_notice_) ShowStandingNotice();
}

void PlayerLoop::ShowStandingNotice() {
  Notice next;
  if (standing_still()) {
    next = {
        {"paused", 3}, {"", 1}, {"P, Pause or Start: go on", 1}, {"Esc (Back on a pad): quit", 1}};
  }
  if (next == notice_) return;
  notice_ = next;
  changes_.notice = true;
}

void PlayerLoop::Back() {
  if (paused_) Escape();
}

void PlayerLoop::Escape() {
  if (!session_.closed()) session_.Escape();
}

void PlayerLoop::Close() {
  if (!session_.closed()) session_.Close();
}

void PlayerLoop::StepVolume(int direction) {
  volume_ = std::clamp(volume_ + (direction < 0 ? -VolumeStep : VolumeStep), 0, 100);
  muted_ = false;  // turning it up or down is to hear it
  ShowVolume();
}

void PlayerLoop::ToggleMute() {
  muted_ = !muted_;
  ShowVolume();
}

void PlayerLoop::ShowVolume() {
  changes_.volume = true;
  changes_.notice = true;
  if (muted_) {
    notice_ = {{"sound off", 2}, {"M: sound on", 1}};
  } else {
    const int length =
        std::snprintf(volume_text_.data(), volume_text_.size(), "volume %d %%", volume_);
    notice_ = {{{volume_text_.data(), static_cast<std::size_t>(length)}, 2},
               {"- and =: down and up, M: off", 1}};
  }
  volume_notice_ = true;
  volume_from_next_ = true;
}

void PlayerLoop::TuneEnded() {
  if (!session_.closed()) session_.TuneEnded();
}

bool PlayerLoop::Advance(std::uint32_t now_ms) {
  now_ms_ = now_ms;
  if (volume_notice_) {
    if (volume_from_next_) {
      volume_until_ = now_ms + VolumeNoticeMs;
      volume_from_next_ = false;
    } else if (static_cast<std::int32_t>(now_ms - volume_until_) >= 0) {
      volume_notice_ = false;
      ShowStandingNotice();
    }
  }
  if (session_.closed()) return false;
  if (replay_ != nullptr && replay_->finished()) {
    session_.Close();  // the end of a replay closes the session as Esc does
    return false;
  }
  if (standing_still() || !timer_.Poll(now_ms)) return false;
  ++ticks_;
  const InputStates input = replay_ != nullptr ? replay_->Next() : latch_.Read();
  if (writer_ != nullptr) writer_->Add(static_cast<std::uint8_t>(input & 0xFF));
  session_.Tick(input);
  return true;
}

std::uint32_t PlayerLoop::MsUntilNext(std::uint32_t now_ms) const {
  std::uint32_t wait = standing_still() ? 1000 : timer_.MsUntilDue(now_ms);
  if (volume_notice_) {
    if (volume_from_next_) return 0;
    const auto left = static_cast<std::int32_t>(volume_until_ - now_ms);
    wait = std::min(wait, left > 0 ? static_cast<std::uint32_t>(left) : 0u);
  }
  return wait;
}

LoopChanges PlayerLoop::TakeChanges() { return std::exchange(changes_, LoopChanges{}); }

}  // namespace pakumo
