#include "app/tune_clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/files.h"
#include "engine/midi_file.h"
#include "engine/text_escape.h"

namespace pakumo {
namespace {

// Each kind of tune trouble is told once a run, never once a stage.
void TellOnce(bool& told, const std::string& line) {
  if (told) return;
  told = true;
  std::fprintf(stderr, "pakumo: %s\n", line.c_str());
}

// Where the tunes lie when the game's folder lacks one: the folder
// PAKUMO_TUNE_DIR names (the launcher names the installed tunes, for a
// player's folder it can't link them into); empty when none is named.
std::string InstalledTune(const char* path) {
  const char* folder = std::getenv("PAKUMO_TUNE_DIR");
  if (folder == nullptr || folder[0] != '/') return {};
  const std::string_view name(path);
  return std::string(folder) + "/" + std::string(name.substr(name.find_last_of('/') + 1));
}

}  // namespace

bool TuneClock::Open(const char* path) {
  if (state_ != State::Closed) Close();
  if (device_ == nullptr) return true;  // silent: nothing to read or play
  if (!device_->PlaysTunes()) return false;
  // A tune the device carries built in is opened with nothing read and
  // nothing allocated; one from a file is read whole first.
  const SoundDevice::BuiltIn built_in = device_->BuiltInTune(path);
  std::span<const std::uint8_t> bytes = built_in.midi;
  std::string read_from;  // the file read, where one is
  auto shown = [&] { return PrintablePath(read_from.empty() ? std::string(path) : read_from); };
  FileBytes file;
  if (bytes.empty()) {
    read_from = path;
    file = ReadBoundedFile(read_from, MaxTuneBytes);
    if (file.error == ENOENT) {
      const std::string installed = InstalledTune(path);
      if (!installed.empty()) {
        FileBytes there = ReadBoundedFile(installed, MaxTuneBytes);
        if (there.error != ENOENT) {
          read_from = installed;
          file = std::move(there);
        }
      }
    }
    if (file.error == ENOENT) {
      TellOnce(told_missing_, "tune " + shown() + " not found; playing without music");
      return false;
    }
    if (!file.ok()) {
      TellOnce(told_bad_,
               "tune " + shown() + " can't be read (" + file.reason + "); playing without music");
      return false;
    }
    bytes = {reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()};
  }
  MidiFileInfo read;
  const MidiFileInfo* info = built_in.info;
  if (built_in.midi.empty() || info == nullptr) {
    read = ReadMidiFileInfo(bytes);
    info = &read;
  }
  if (!info->ok() || info->length_ms < ShortestPlayMs) {
    TellOnce(told_bad_, "tune " + shown() + " is damaged (" +
                            (info->ok() ? std::string("it is too short to play") : info->error) +
                            ")");
    return false;
  }
  if (!device_->LoadTune(read_from.empty() ? std::string_view(path) : read_from, bytes, *info))
    return false;
  length_ms_ = info->length_ms;
  state_ = State::Opened;
  want_notice_ = false;
  return true;
}

void TuneClock::GoOn() {
  if (unstarted_) {
    device_->StartTune();
    unstarted_ = false;
  } else {
    device_->ResumeTune(Played());
  }
}

// The play's clock runs while the game has it playing and standing still
// does not hold it: every stop moves the start on by the time it lasted.
void TuneClock::Play(bool want_notice) {
  if (device_ == nullptr) return;
  const std::uint32_t now = clock_.NowMs();
  switch (state_) {
    case State::Playing: break;  // goes on as it is; only the notice request changes
    case State::Paused:
      if (held_) break;  // goes on at the release; its clock has stood since the game's stop
      play_started_ += now - stopped_at_;
      state_ = State::Playing;
      GoOn();
      break;
    case State::Opened:
    case State::AtEnd:  // a new play starts from the beginning
      play_started_ = now;
      stopped_at_ = now;
      unstarted_ = true;
      if (!held_) {
        state_ = State::Playing;
        GoOn();
      }
      break;
    case State::Closed: return;
  }
  state_ = State::Playing;
  want_notice_ = want_notice;
}

void TuneClock::Stop() {
  if (state_ != State::Playing) return;
  if (!held_) {
    if (!unstarted_) device_->PauseTune();  // keeps its place, as a stopped sequencer does
    stopped_at_ = clock_.NowMs();
  }
  state_ = State::Paused;
  if (want_notice_) ++notices_;  // the interrupted play's notice
  want_notice_ = false;
}

void TuneClock::Close() {
  if (state_ == State::Closed) return;
  const bool interrupted = state_ == State::Playing && want_notice_;
  state_ = State::Closed;
  if (device_ != nullptr) device_->HaltTune();
  want_notice_ = false;
  unstarted_ = false;
  if (interrupted) ++notices_;
}

void TuneClock::Hold() {
  if (held_) return;
  held_ = true;
  if (state_ != State::Playing) return;
  if (!unstarted_) device_->PauseTune();
  stopped_at_ = clock_.NowMs();
}

void TuneClock::Release() {
  if (!held_) return;
  held_ = false;
  if (state_ != State::Playing) return;  // what the game stopped stays stopped
  play_started_ += clock_.NowMs() - stopped_at_;
  GoOn();
}

std::uint32_t TuneClock::Played() const {
  const bool running = state_ == State::Playing && !held_;
  return (running ? clock_.NowMs() : stopped_at_) - play_started_;
}

bool TuneClock::TakeNotice() {
  if (state_ == State::Playing && !held_ && length_ms_ != 0 && Played() >= length_ms_) {
    state_ = State::AtEnd;
    device_->HaltTune();
    if (want_notice_) ++notices_;
    want_notice_ = false;
  }
  if (notices_ == 0) return false;
  --notices_;
  return true;
}

std::uint32_t TuneClock::MsUntilEnd() const {
  if (state_ != State::Playing || held_ || length_ms_ == 0) return UINT32_MAX;
  const std::uint32_t played = Played();
  return played >= length_ms_ ? 0 : length_ms_ - played;
}

}  // namespace pakumo
