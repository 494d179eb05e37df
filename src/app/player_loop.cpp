#include "app/player_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/mix_finisher.h"
#include "engine/small_font.h"
#include "engine/surface.h"

namespace pakumo {

void InputLatch::Hold(InputSource source, InputStates held) {
  const auto i = static_cast<std::size_t>(source);
  if (ignore_next_[i]) ignored_[i] = held;
  ignore_next_[i] = false;
  ignored_[i] &= held;  // let go, an input counts again
  const InputStates counted = held & ~ignored_[i];
  if (active_) pressed_ |= counted & ~held_[i];
  held_[i] = counted;
}

void InputLatch::IgnoreWhatIsHeld() {
  ignore_next_.fill(true);
  pressed_ = 0;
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

std::string_view EatKeyName(const KeyNames& keys) {
  constexpr std::size_t Eat = 4;  // InputButton1's bit
  const std::vector<KeyName>& eat = keys[Eat];
  for (const KeyName& key : eat)
    if (key.name == "Z" || key.name == "z") return {};
  return eat.empty() ? std::string_view{} : std::string_view(eat.front().name);
}

PlayerLoop::PlayerLoop(Window& window, const Clock& clock, ImageList pictures,
                       const Settings& settings, CallLog* log)
    : clock_(clock),
      timer_(clock.NowMs() - FrameTimer::Interval),
      tunes_(clock),
      port_(window, tunes_),
      session_(port_, std::move(pictures), timer_, log),
      volume_(settings.volume),
      muted_(settings.muted) {
  UseKeys(settings.keys);
}

void PlayerLoop::Replay(ReplayCursor* replay) {
  replay_ = replay;
  // A game someone watches is not the player's own: it never becomes their
  // best score, whatever it reaches.
  session_.set_keeps_score(replay == nullptr);
}

void PlayerLoop::ConnectSound(SoundDevice* device) {
  sound_ = device;
  port_.set_device(device);
  tunes_.set_device(device);
  ApplyVolume();
  sound_holds_ = !sound_held();  // told to the new device whatever it is
  HoldSound();
}

void PlayerLoop::Shown(bool focused) {
  focused_ = focused;
  latch_.set_active(!standing_still());
  HoldSound();
}

void PlayerLoop::Do(Command command) {
  switch (command) {
    case Command::None: break;
    case Command::Quit: Escape(); break;
    case Command::Pause: TogglePause(); break;
    case Command::Back: Back(); break;
    case Command::Mute: ToggleMute(); break;
    case Command::VolumeDown: StepVolume(-1); break;
    case Command::VolumeUp: StepVolume(+1); break;
    case Command::Screenshot: changes_.screenshot = true; break;
    case Command::FullScreen: changes_.full_screen = true; break;
  }
}

void PlayerLoop::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  waiting_ = false;  // the pause's own key went on, or a pause waits instead
  StandStillOrGo();
}

void PlayerLoop::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // Back from elsewhere, the player may not be ready (a hand on the mouse
  // that brought the focus back): the game waits for a key or a button.
  // A pause already waits for its own key, and a window that simply had
  // not got the focus yet (Shown) lost nothing.
  if (!focused) {
    lost_focus_ = true;
  } else if (lost_focus_) {
    lost_focus_ = false;
    waiting_ = !paused_;
  }
  StandStillOrGo();
}

bool PlayerLoop::GoOnAtAPress() {
  if (!waiting_ || !focused_) return false;
  waiting_ = false;
  StandStillOrGo();
  // The press that said to go on does nothing in the game, nor does
  // anything else held down then, until it is let go.
  latch_.IgnoreWhatIsHeld();
  return true;
}

void PlayerLoop::StandStillOrGo() {
  latch_.set_active(!standing_still());
  HoldSound();
  if (!timed_notice_) ShowStandingNotice();
}

void PlayerLoop::HoldSound() {
  if (sound_ == nullptr || sound_held() == sound_holds_) return;
  sound_holds_ = sound_held();
  // The tune and the effects still sounding hold together, and go on together.
  if (sound_held()) {
    tunes_.Hold();
    sound_->HoldEffects(true);
  } else {
    sound_->HoldEffects(false);
    tunes_.Release();
  }
}

void PlayerLoop::ApplyVolume() {
  if (sound_ != nullptr) sound_->SetGain(muted_ ? 0.0f : VolumeGain(volume_));
}

void PlayerLoop::ShowStandingNotice(bool lay_again) {
  Notice next;
  if (waiting_ && focused_ && !paused_) {
    next = touch_ ? Notice{{"ready?", 3}, {"", 1}, {"tap to go on", 1}}
                  : Notice{{"ready?", 3}, {"", 1}, {"press a key or a button to go on", 1}};
  } else if (standing_still()) {
    // On a touch screen the frontend's own buttons go on or quit.
    next = touch_ ? Notice{{"paused", 3}}
                  : Notice{{"paused", 3},
                           {"", 1},
                           {"P, Pause or Start: go on", 1},
                           {"Esc (Back on a pad): quit", 1}};
  } else if (touch_ && on_title_) {
    // The title's own words ask for a key a touch screen hasn't got.
    next = Notice({{"tap eat to start", 2}}, NoticePlace::Bottom);
  } else if (eat_length_ != 0 && on_title_) {
    // Large like the title's own words, unless a long key name needs the room.
    const int scale = static_cast<int>(eat_length_) * FontAdvance * 2 <= SurfaceWidth ? 2 : 1;
    next = Notice({{{eat_text_.data(), eat_length_}, scale}}, NoticePlace::TitlePrompt);
  }
  if (next == notice_ && !lay_again) return;
  Show(next);
}

void PlayerLoop::Show(const Notice& notice) {
  notice_ = notice;
  notice_picture_.Lay(notice_);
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
  ApplyVolume();
  if (muted_) {
    ShowForAWhile({{"sound off", 2}, {"M: sound on", 1}});
  } else {
    const int length =
        std::snprintf(volume_text_.data(), volume_text_.size(), "volume %d %%", volume_);
    ShowForAWhile({{{volume_text_.data(), static_cast<std::size_t>(length)}, 2},
                   {"- and =: down and up, M: off", 1}});
  }
}

void PlayerLoop::UseKeys(const KeyNames& keys) {
  const std::string_view name = EatKeyName(keys);
  eat_length_ = 0;
  if (!name.empty()) {
    // A name too long for the line is cut short; key names are a few letters.
    const int length =
        std::snprintf(eat_text_.data(), eat_text_.size(), "press %.*s to start",
                      static_cast<int>(std::min<std::size_t>(name.size(), 20)), name.data());
    eat_length_ = static_cast<std::size_t>(std::max(length, 0));
  }
  // The notice's text lives in eat_text_, so the notice reads the same
  // before and after: it is laid out again all the same.
  if (!timed_notice_) ShowStandingNotice(true);
}

void PlayerLoop::UseTouch(bool touch) {
  if (touch == touch_) return;
  touch_ = touch;
  if (!timed_notice_) ShowStandingNotice();
}

bool PlayerLoop::OnTitle() const { return session_.game().s.Scene == SceneTitle; }

void PlayerLoop::ScreenshotSaved(std::string_view name) {
  // A line of the small font holds 50 characters.
  constexpr std::size_t Fits = 50;
  std::size_t length = 0;
  if (name.size() > Fits) {
    std::memcpy(screenshot_text_.data(), "...", 3);
    name.remove_prefix(name.size() - (Fits - 3));
    length = 3;
  }
  std::memcpy(screenshot_text_.data() + length, name.data(), name.size());
  length += name.size();
  ShowForAWhile({{"screenshot saved", 2}, {{screenshot_text_.data(), length}, 1}});
}

void PlayerLoop::ShowForAWhile(const Notice& notice) {
  Show(notice);
  timed_notice_ = true;
  timed_from_next_ = true;
}

bool PlayerLoop::Advance() {
  const std::uint32_t now = clock_.NowMs();
  if (timed_notice_) {
    if (timed_from_next_) {
      timed_until_ = now + VolumeNoticeMs;
      timed_from_next_ = false;
    } else if (static_cast<std::int32_t>(now - timed_until_) >= 0) {
      timed_notice_ = false;
      ShowStandingNotice();
    }
  }
  if (session_.closed()) return false;
  // The tunes' ends reach the game between ticks, standing still or not.
  while (tunes_.TakeNotice()) session_.TuneEnded();
  if (replay_ != nullptr && replay_->finished()) {
    session_.Close();  // the end of a replay closes the session as Esc does
    return false;
  }
  if (standing_still() || !timer_.Poll(now)) return false;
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

std::uint32_t PlayerLoop::MsUntilNext() const {
  const std::uint32_t now = clock_.NowMs();
  std::uint32_t wait = standing_still() ? 1000 : timer_.MsUntilDue(now);
  wait = std::min(wait, tunes_.MsUntilEnd());
  if (timed_notice_) {
    if (timed_from_next_) return 0;
    const auto left = static_cast<std::int32_t>(timed_until_ - now);
    wait = std::min(wait, left > 0 ? static_cast<std::uint32_t>(left) : 0u);
  }
  return wait;
}

LoopChanges PlayerLoop::TakeChanges() { return std::exchange(changes_, LoopChanges{}); }

}  // namespace pakumo
