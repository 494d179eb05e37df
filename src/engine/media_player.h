// The media player for the two tunes: file name, open, play, stop, close and
// the notify setting with its "set since the last command" mark.
#pragma once

#include <string>
#include <string_view>

#include "engine/trace_observer.h"

namespace pakumo {

// Plays one MIDI tune. When a play that asked for a notice ends (played to
// its end, interrupted by stop or close, or failed), the backend posts a
// completion notice to the main loop, which calls PlayerNotify between ticks.
class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  virtual bool Open(const std::string& path) = 0;
  // Plays from the current position, rewinding first when at the end.
  virtual void Play(bool want_notice) = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
};

class Player {
 public:
  // Room for any path up front, so setting a file name during play never
  // allocates.
  explicit Player(MidiDevice* device) : device_(device) { file_name_.reserve(4352); }
  void SetFileName(std::string_view path) { file_name_ = path; }
  const std::string& file_name() const { return file_name_; }
  void Open();
  void Play();
  void Stop();
  void Close();
  void SetNotify(bool value);
  bool is_open() const { return open_; }
  void set_observer(TraceObserver* observer) { observer_ = observer; }

 private:
  bool TakeNoticeRequest(bool default_request);

  MidiDevice* device_;
  std::string file_name_;
  bool open_ = false;
  bool notify_ = false;
  bool notify_marked_ = false;
  TraceObserver* observer_ = nullptr;
};

}  // namespace pakumo
