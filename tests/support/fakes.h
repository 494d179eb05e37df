// Stand-ins for the sound hardware and the trace, for the audio tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/media_player.h"
#include "engine/trace_observer.h"
#include "engine/wave_list.h"

namespace pakumo::testing {

// Records what the game asked for, by name and argument.
class RecordingObserver : public TraceObserver {
 public:
  void OnFill(Rgb) override {}
  void OnPic(int, int, int, int) override {}
  void OnWave(int, int, int, int, int, int, int, int, int) override {}
  void OnEllipse(int, int, int, int, Rgb) override {}
  void OnFlood(int, int, Rgb) override {}
  void OnText(int, int, std::string_view) override {}
  void OnSound(int index) override { sounds.push_back(index); }
  void OnMusic(MusicOp op, std::string_view name, bool flag) override {
    switch (op) {
      case MusicOp::Open: music.push_back("open " + std::string(name)); break;
      case MusicOp::Play: music.push_back("play"); break;
      case MusicOp::Notify: music.push_back(flag ? "notify true" : "notify false"); break;
      case MusicOp::Stop: music.push_back("stop"); break;
      case MusicOp::Close: music.push_back("close"); break;
    }
  }

  std::vector<int> sounds;
  std::vector<std::string> music;
};

// A MIDI sequencer that keeps a log of what reached it and holds back the
// completion notice of the running play until the test lets the tune end
// (or a stop or close interrupts it), as the real one posts it to the queue.
class FakeMidi : public MidiDevice {
 public:
  bool Open(const std::string& path) override {
    log.push_back("open " + path);
    if (!accept_open) return false;
    open = true;
    return true;
  }
  void Play(bool want_notice) override {
    log.push_back(want_notice ? "play+notice" : "play");
    Interrupt();  // a new play supersedes the old one
    playing = true;
    notice_pending = want_notice;
  }
  void Stop() override {
    log.push_back("stop");
    Interrupt();
  }
  void Close() override {
    log.push_back("close");
    Interrupt();
    open = false;
  }

  // The tune reaches its end.
  void End() {
    playing = false;
    if (notice_pending) ++notices_posted;
    notice_pending = false;
  }
  // Takes one posted notice off the queue, if there is one.
  bool TakeNotice() {
    if (notices_posted == 0) return false;
    --notices_posted;
    return true;
  }

  bool accept_open = true;
  bool open = false;
  bool playing = false;
  bool notice_pending = false;
  int notices_posted = 0;
  std::vector<std::string> log;

 private:
  void Interrupt() {
    if (playing && notice_pending) ++notices_posted;
    playing = false;
    notice_pending = false;
  }
};

// Voices whose sounding the test controls.
class FakeVoices : public VoiceDevice {
 public:
  struct Voice {
    int item = 0;
    bool sounding = false;
    int restarts = 0;
  };

  bool ready() const override { return is_ready; }
  int CreateVoice(int item) override {
    voices.push_back({item, false, 0});
    return static_cast<int>(voices.size()) - 1;
  }
  bool IsSounding(int voice) const override {
    return voices[static_cast<std::size_t>(voice)].sounding;
  }
  void Restart(int voice) override {
    Voice& v = voices[static_cast<std::size_t>(voice)];
    v.sounding = true;
    ++v.restarts;
  }
  void Finish(int voice) { voices[static_cast<std::size_t>(voice)].sounding = false; }

  bool is_ready = true;
  std::vector<Voice> voices;
};

}  // namespace pakumo::testing
