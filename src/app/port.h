// What a game needs from the platform it runs on, and nothing more: the
// window it shows in, and the speakers its sounds and tunes go to. The
// headless run implements the whole port; a frontend a person plays
// implements only the window (and a SoundDevice, sound_device.h), and the
// player's loop (player_loop.h) makes the port of the two. Time, input and
// showing the surface stay with the frontend's own loop, which calls the
// session (session.h) and shows session.surface() after each tick.
#pragma once

#include <string_view>

namespace pakumo {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The window, at start-up and at close.
class Window {
 public:
  virtual ~Window() = default;

  virtual ScreenSize Screen() = 0;
  virtual void PlaceWindow(int left, int top) = 0;
  virtual void SetTitle(std::string_view title) = 0;
  virtual void HideCursor() = 0;
  virtual void HideWindow() = 0;
  // The modal error box: returns once the player has pressed OK.
  virtual void ShowError(std::string_view message) = 0;
};

class Port : public Window {
 public:
  // A sound effect from its beginning, overlapping the copies still sounding.
  virtual void PlaySound(int sound) = 0;

  // One tune at a time, from a file. When a play that asked for a notice
  // ends (played to its end, interrupted by a stop or close, or failed), the
  // frontend calls Session::TuneEnded between ticks.
  virtual bool OpenTune(const char* path) = 0;
  // Plays from where the tune stands, from its start after it ended.
  virtual void PlayTune(bool notice_at_end) = 0;
  virtual void StopTune() = 0;
  virtual void CloseTune() = 0;
};

}  // namespace pakumo
