#include "app/player_loop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/small_font.h"
#include "engine/surface.h"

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
  if (!timed_notice_) ShowStandingNotice();
}

void PlayerLoop::ShowStandingNotice() {
  Notice next;
  if (standing_still()) {
    next = {
        {"paused", 3}, {"", 1}, {"P, Pause or Start: go on", 1}, {"Esc (Back on a pad): quit", 1}};
  } else if (eat_length_ != 0 && on_title_) {
    // Large like the title's own words, unless a long key name needs the room.
    const int scale = static_cast<int>(eat_length_) * FontAdvance * 2 <= SurfaceWidth ? 2 : 1;
    next = Notice({{{eat_text_.data(), eat_length_}, scale}}, NoticePlace::Bottom);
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
  if (muted_) {
    ShowForAWhile({{"sound off", 2}, {"M: sound on", 1}});
  } else {
    const int length =
        std::snprintf(volume_text_.data(), volume_text_.size(), "volume %d %%", volume_);
    ShowForAWhile({{{volume_text_.data(), static_cast<std::size_t>(length)}, 2},
                   {"- and =: down and up, M: off", 1}});
  }
}

void PlayerLoop::SetEatKey(std::string_view name) {
  eat_length_ = 0;
  const bool z = name.size() == 1 && (name[0] == 'Z' || name[0] == 'z');
  if (!name.empty() && !z) {
    // A name too long for the line is cut short; key names are a few letters.
    const int length =
        std::snprintf(eat_text_.data(), eat_text_.size(), "press %.*s to start",
                      static_cast<int>(std::min<std::size_t>(name.size(), 20)), name.data());
    eat_length_ = static_cast<std::size_t>(std::max(length, 0));
  }
  if (!timed_notice_) ShowStandingNotice();
}

bool PlayerLoop::OnTitle() const { return session_.game().s.Scene == SceneTitle; }

void PlayerLoop::ScreenshotSaved() { ShowForAWhile({{"screenshot saved", 2}}); }

void PlayerLoop::ShowForAWhile(const Notice& notice) {
  notice_ = notice;
  changes_.notice = true;
  timed_notice_ = true;
  timed_from_next_ = true;
}

void PlayerLoop::TuneEnded() {
  if (!session_.closed()) session_.TuneEnded();
}

bool PlayerLoop::Advance(std::uint32_t now_ms) {
  now_ms_ = now_ms;
  if (timed_notice_) {
    if (timed_from_next_) {
      timed_until_ = now_ms + VolumeNoticeMs;
      timed_from_next_ = false;
    } else if (static_cast<std::int32_t>(now_ms - timed_until_) >= 0) {
      timed_notice_ = false;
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
  if (OnTitle() != on_title_) {
    on_title_ = !on_title_;
    if (!timed_notice_) ShowStandingNotice();
  }
  return true;
}

std::uint32_t PlayerLoop::MsUntilNext(std::uint32_t now_ms) const {
  std::uint32_t wait = standing_still() ? 1000 : timer_.MsUntilDue(now_ms);
  if (timed_notice_) {
    if (timed_from_next_) return 0;
    const auto left = static_cast<std::int32_t>(timed_until_ - now_ms);
    wait = std::min(wait, left > 0 ? static_cast<std::uint32_t>(left) : 0u);
  }
  return wait;
}

LoopChanges PlayerLoop::TakeChanges() { return std::exchange(changes_, LoopChanges{}); }

}  // namespace pakumo
