// What a player's frontend adds around the rules, whatever the platform: the
// 50 ms clock, input latched between ticks, standing still (pause, lost
// focus), the pad's Start and Back, the volume and mute steps, the notices'
// words and how long they show, and recording what each tick read.
//
// The frontend feeds it plain events and the time, and asks it plain
// questions: has a tick just run (then show the surface), what does the
// notice say, what are the volume and mute, must the sound hold. It draws
// nothing and plays nothing itself; none of this reaches the game's state.
//
//   PlayerLoop loop(port, LoadPictureList(), settings, now());
//   loop.Start();
//   show the window; loop.Shown(has the focus);
//   while (!loop.closed()) {
//     wait for events, at most loop.MsUntilNext(now());
//     ... loop.Hold(InputSource::Keyboard, held), loop.TogglePause(), ...
//     if (loop.Advance(now())) show(loop.surface());
//     const LoopChanges changes = loop.TakeChanges();
//     ... changes.notice: show loop.notice(); changes.hold: hold the sound ...
//   }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/notice.h"
#include "app/session.h"
#include "app/settings.h"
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
  void set_active(bool active);
  bool active() const { return active_; }
  // What the next tick sees: held now or pressed since the last Read.
  InputStates Read();
  InputStates held() const;

 private:
  std::array<InputStates, InputSourceCount> held_{};
  InputStates pressed_ = 0;
  bool active_ = true;
};

// What changed for the frontend since it last asked.
struct LoopChanges {
  bool notice = false;  // show notice(), or hide it when it is empty
  bool hold = false;    // the sound holds (or goes on): see sound_held()
  bool volume = false;  // the master volume or mute changed
};

class PlayerLoop {
 public:
  // How long a volume or screenshot notice shows.
  static constexpr std::uint32_t VolumeNoticeMs = 1200;
  static constexpr int VolumeStep = 10;

  // The session is made here, with the loop's clock; the first tick is due
  // at once. The settings give the volume and mute; a log, when given,
  // receives every drawing call, sound and tune operation.
  PlayerLoop(Port& port, ImageList pictures, const Settings& settings, std::uint32_t now_ms,
             CallLog* log = nullptr);
  PlayerLoop(const PlayerLoop&) = delete;  // the session holds on to its clock
  PlayerLoop& operator=(const PlayerLoop&) = delete;

  // A replay, when given, takes the place of the input; a writer, when
  // given, receives the input of every tick. Both must outlive the loop.
  void Replay(ReplayCursor* replay) { replay_ = replay; }
  void Record(ReplayWriter* writer) { writer_ = writer; }

  // The session's start-up (the score file, the window's place and title).
  void Start() { session_.Start(); }
  // The frontend shows the game, with the focus or not: a window that simply
  // has not got it yet stands still without a notice.
  void Shown(bool focused);

  // Events.
  void Hold(InputSource source, InputStates held) { latch_.Hold(source, held); }
  void Press(InputStates states) { latch_.Press(states); }
  void ReleaseAll() { latch_.ReleaseAll(); }
  void TogglePause() { SetPaused(!paused_); }  // P, Pause, a pad's Start
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void Back();                     // a pad's Back: quits while paused
  void Escape();                   // Esc: ends the session, the best score saved
  void Close();                    // the window or page closes
  void StepVolume(int direction);  // +1 or -1: a step up or down
  void ToggleMute();
  // The frontend saved a screenshot: a notice says so for a moment.
  void ScreenshotSaved();
  // The key that eats (and so starts the game), by the name the player
  // knows it by. Unless it is Z, which the title itself names, the title
  // gets a notice at its foot naming it. Empty: no notice.
  void SetEatKey(std::string_view name);
  void TuneEnded();

  // Runs the tick when one is due at now_ms (never more than one, never to
  // catch up); true when it ran and the surface is new. The end of a replay
  // closes the session.
  bool Advance(std::uint32_t now_ms);
  // Milliseconds until Advance has something to do: the next tick, or a
  // notice running out.
  std::uint32_t MsUntilNext(std::uint32_t now_ms) const;
  LoopChanges TakeChanges();

  // Questions.
  bool closed() const { return session_.closed(); }
  bool standing_still() const { return paused_ || !focused_; }
  bool paused() const { return paused_; }
  bool sound_held() const { return standing_still(); }
  int volume() const { return volume_; }
  bool muted() const { return muted_; }
  const Notice& notice() const { return notice_; }
  long ticks() const { return ticks_; }
  const Surface& surface() const { return session_.surface(); }
  Session& session() { return session_; }
  const Session& session() const { return session_; }

 private:
  void StandStillOrGo();
  void ShowVolume();
  // Shows a notice for VolumeNoticeMs, counted from the next Advance.
  void ShowForAWhile(const Notice& notice);
  // The notice that stays while no other shows: the pause notice while
  // standing still, the eat key's on the title, else none.
  void ShowStandingNotice();
  bool OnTitle() const;

  FrameTimer timer_;
  Session session_;
  InputLatch latch_;
  ReplayCursor* replay_ = nullptr;
  ReplayWriter* writer_ = nullptr;
  std::uint32_t now_ms_;
  long ticks_ = 0;
  bool paused_ = false;
  bool focused_ = true;
  int volume_;
  bool muted_;
  Notice notice_;
  std::array<char, 24> volume_text_{};
  std::array<char, 48> eat_text_{};
  std::size_t eat_length_ = 0;     // 0: no eat key notice
  bool on_title_ = false;          // as the last tick left the scene
  bool timed_notice_ = false;      // a volume or screenshot notice is up
  bool timed_from_next_ = false;   // its time starts at the next Advance
  std::uint32_t timed_until_ = 0;  // when it goes
  LoopChanges changes_;
};

}  // namespace pakumo
