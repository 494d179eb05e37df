// What a player's frontend adds around the rules, whatever the platform: the
// 50 ms clock, input latched between ticks, standing still (pause, lost
// focus, a hidden page, and after it until the player presses something)
// with every sound held, the loop's commands (pause,
// quit, the volume and mute steps, a screenshot, full-screen), the notices'
// words, how long they show and their pixels, the tunes' clock, what a
// watched replay may change, and recording what each tick read.
//
// The frontend feeds it plain events, and carries out what it answers: show
// the surface with the notice over it, save a screenshot, go full-screen.
// It plays the sound the loop asks of its SoundDevice. None of this reaches
// the game's state.
//
//   PlayerLoop loop(window, clock, LoadPictureList(), settings);
//   loop.Start();
//   show the window; loop.ConnectSound(&sound); loop.Shown(has the focus);
//   while (!loop.closed()) {
//     wait for events, at most loop.MsUntilNext();
//     ... loop.Hold(InputSource::Keyboard, held), loop.Do(KeyCommand(...)), ...
//     if (loop.Advance()) show(loop.surface(), loop.notice_picture());
//     const LoopChanges changes = loop.TakeChanges();
//     ... changes.notice: show it again; changes.screenshot, changes.full_screen ...
//   }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/clock.h"
#include "app/controls.h"
#include "app/notice.h"
#include "app/notice_picture.h"
#include "app/port.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/sound_device.h"
#include "app/tune_clock.h"
#include "engine/frame_timer.h"
#include "engine/input_states.h"
#include "engine/replay_file.h"

namespace pakumo {

// Where held inputs come from. Each source reports what it holds now; an
// input is held while any source holds it.
enum class InputSource : std::uint8_t { Keyboard, Pad, Touch };
inline constexpr std::size_t InputSourceCount = 3;

// Latches presses between ticks, so a tap that came and went before the tick
// read the input still counts in that tick (and reads as released in the
// next). While inactive every input reads as off and presses are forgotten;
// what is held is kept, so a key held through a pause reads as held after it.
class InputLatch {
 public:
  void Hold(InputSource source, InputStates held);
  // These inputs went down (a device that reports presses as events: a
  // press and release both seen before the next Hold still counts).
  void Press(InputStates states) {
    if (active_) pressed_ |= states;
  }
  // Every source lets go (the frontend lost track of its keys).
  void ReleaseAll();
  // What each source holds at its next report counts for nothing until it
  // is let go; presses not yet read are forgotten.
  void IgnoreWhatIsHeld();
  void set_active(bool active);
  bool active() const { return active_; }
  // What the next tick sees: held now or pressed since the last Read.
  InputStates Read();
  InputStates held() const;
  // Saved and read back with the rest of a moment (app/loop_state.h).
  template <typename Fields>
  void VisitState(Fields& fields);

 private:
  std::array<InputStates, InputSourceCount> held_{};     // what counts of it
  std::array<InputStates, InputSourceCount> ignored_{};  // held, but counting for nothing
  std::array<bool, InputSourceCount> ignore_next_{};
  InputStates pressed_ = 0;
  bool active_ = true;
};

// What the frontend has to carry out since it last asked.
struct LoopChanges {
  bool notice = false;       // the notice changed: show the picture again
  bool screenshot = false;   // save the picture, then tell ScreenshotSaved
  bool full_screen = false;  // switch between full-screen and a window
};

// The key that eats (and so starts the game) as the title should name it:
// the first key bound to eating, unless Z is among them, which the title's
// own picture asks for; empty then, or when no key eats.
std::string_view EatKeyName(const KeyNames& keys);

class PlayerLoop {
 public:
  // How long a volume or screenshot notice shows.
  static constexpr std::uint32_t VolumeNoticeMs = 1200;
  static constexpr int VolumeStep = 10;

  // The session is made here, with a port of the loop's own over the
  // frontend's window; the first tick is due at once. The settings give the
  // volume, mute and the keys (for the eat key's notice); a log, when given,
  // receives every drawing call, sound and tune operation. The window and
  // the clock must outlive the loop.
  PlayerLoop(Window& window, const Clock& clock, ImageList pictures, const Settings& settings,
             CallLog* log = nullptr);
  PlayerLoop(const PlayerLoop&) = delete;  // the session holds on to the loop's port
  PlayerLoop& operator=(const PlayerLoop&) = delete;

  // A game to watch, in place of the input: someone else's, so the best
  // score stays as it was, whatever it reaches. A writer, when given,
  // receives the input of every tick. Both must outlive the loop.
  void Replay(ReplayCursor* replay);
  void Record(ReplayWriter* writer) { writer_ = writer; }
  // The keys as the frontend binds them: the eat key's notice follows them.
  void UseKeys(const KeyNames& keys);
  // The player plays with the frontend's touch controls: the notices speak
  // of tapping (the eat button named at the title's foot, the pause with the
  // frontend's buttons to go on or quit beside it).
  void UseTouch(bool touch);

  // The session's start-up (the score file, the window's place and title).
  void Start() { session_.Start(); }
  // The sound joins: from now on the effects and tunes play on `device`,
  // with the loop's volume and hold. Without one everything is silent.
  void ConnectSound(SoundDevice* device);
  // The frontend shows the game, with the focus or not: a window that simply
  // has not got it yet stands still without a notice.
  void Shown(bool focused);

  // Events.
  void Hold(InputSource source, InputStates held) { latch_.Hold(source, held); }
  void Press(InputStates states) { latch_.Press(states); }
  void ReleaseAll() { latch_.ReleaseAll(); }
  void Do(Command command);
  void TogglePause() { SetPaused(!paused_); }
  void SetPaused(bool paused);
  // Losing the focus (or the page hidden) stands still; when it comes back
  // the game waits for the player: it goes on at the first key or button
  // pressed after it (GoOnAtAPress), with a notice saying so.
  void SetFocused(bool focused);
  // A key, a pad's button or a touch went down: true when that only told a
  // game waiting since the focus came back to go on, and must do nothing
  // more (neither a command nor the game's input).
  bool GoOnAtAPress();
  void Back();                     // quits while paused
  void Escape();                   // ends the session, the best score saved
  void Close();                    // the window or page closes
  void StepVolume(int direction);  // +1 or -1: a step up or down
  void ToggleMute();
  // The frontend saved a screenshot as `name` (in the game's folder): a
  // notice says so, and where, for a moment; a long name keeps its end.
  void ScreenshotSaved(std::string_view name);

  // Hears of the tunes' ends, then runs the tick when one is due (never
  // more than one, never to catch up); true when it ran and the surface is
  // new. The end of a replay closes the session.
  bool Advance();
  // Milliseconds until Advance has something to do: the next tick, a notice
  // running out, or a tune's end.
  std::uint32_t MsUntilNext() const;
  LoopChanges TakeChanges();

  // Questions.
  bool closed() const { return session_.closed(); }
  bool standing_still() const { return paused_ || !focused_ || waiting_; }
  bool paused() const { return paused_; }
  bool sound_held() const { return standing_still(); }
  int volume() const { return volume_; }
  bool muted() const { return muted_; }
  const Notice& notice() const { return notice_; }
  const NoticePicture& notice_picture() const { return notice_picture_; }
  long ticks() const { return ticks_; }
  const Surface& surface() const { return session_.surface(); }
  Session& session() { return session_; }
  const Session& session() const { return session_; }
  const TuneClock& tunes() const { return tunes_; }

  // Everything the next ticks depend on, for a frontend that saves this
  // moment to come back to it (app/loop_state.h); the player's own settings
  // (volume, mute, keys) stay as they are. StateRead follows a read.
  template <typename Fields>
  void VisitState(Fields& fields);
  void StateRead();

 private:
  // The session's port: the frontend's window, the loop's sound.
  class LoopPort : public Port {
   public:
    LoopPort(Window& window, TuneClock& tunes) : window_(window), tunes_(tunes) {}
    void set_device(SoundDevice* device) { device_ = device; }
    ScreenSize Screen() override { return window_.Screen(); }
    void PlaceWindow(int left, int top) override { window_.PlaceWindow(left, top); }
    void SetTitle(std::string_view title) override { window_.SetTitle(title); }
    void HideCursor() override { window_.HideCursor(); }
    void HideWindow() override { window_.HideWindow(); }
    void ShowError(std::string_view message) override { window_.ShowError(message); }
    void PlaySound(int sound) override {
      if (device_ != nullptr) device_->PlayEffect(sound);
    }
    bool OpenTune(const char* path) override { return tunes_.Open(path); }
    void PlayTune(bool notice_at_end) override { tunes_.Play(notice_at_end); }
    void StopTune() override { tunes_.Stop(); }
    void CloseTune() override { tunes_.Close(); }

   private:
    Window& window_;
    TuneClock& tunes_;
    SoundDevice* device_ = nullptr;
  };

  void StandStillOrGo();
  // Every sound holds while the game stands still, and goes on with it.
  void HoldSound();
  void ApplyVolume();
  void ShowVolume();
  // Shows a notice for VolumeNoticeMs, counted from the next Advance.
  void ShowForAWhile(const Notice& notice);
  void Show(const Notice& notice);
  // The notice that stays while no other shows: the pause notice while
  // standing still, the eat key's on the title, else none; laid out again
  // when asked, even if it reads as it did.
  void ShowStandingNotice(bool lay_again = false);
  bool OnTitle() const;

  const Clock& clock_;
  FrameTimer timer_;
  TuneClock tunes_;
  LoopPort port_;
  Session session_;
  SoundDevice* sound_ = nullptr;
  InputLatch latch_;
  ReplayCursor* replay_ = nullptr;
  ReplayWriter* writer_ = nullptr;
  long ticks_ = 0;
  bool paused_ = false;
  bool focused_ = true;
  bool waiting_ = false;      // the focus came back: waiting for a key or button
  bool lost_focus_ = false;   // the focus went since the game was shown
  bool touch_ = false;        // the notices speak of touch controls
  bool sound_holds_ = false;  // as the sound device was last told
  int volume_;
  bool muted_;
  Notice notice_;
  NoticePicture notice_picture_;
  std::array<char, 24> volume_text_{};
  std::array<char, 48> eat_text_{};
  std::array<char, 52> screenshot_text_{};
  std::size_t eat_length_ = 0;     // 0: no eat key notice
  bool on_title_ = false;          // as the last tick left the scene
  bool timed_notice_ = false;      // a volume or screenshot notice is up
  bool timed_from_next_ = false;   // its time starts at the next Advance
  std::uint32_t timed_until_ = 0;  // when it goes
  LoopChanges changes_;
};

}  // namespace pakumo
