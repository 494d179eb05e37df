#include "frontends/libretro/core.h"

#include <utility>

#include "app/loop_state.h"
#include "engine/surface.h"
#include "frontends/libretro/key_names.h"
#include "game/assets/assets.h"

namespace pakumo {

Settings Core::SettingsOf(const CoreOptions& options) {
  Settings settings;
  settings.volume = options.volume;
  return settings;
}

Core::Core(const Frontend& frontend, const FrontendDevices& devices, const std::string& folder,
           std::optional<WatchedGame> watched)
    : frontend_(frontend),
      devices_(devices),
      window_(frontend),
      sound_(frontend),
      game_tag_(watched ? watched->tag : 0),
      loop_(window_, clock_, LoadPictureList(), SettingsOf(ReadOptions(frontend))),
      shown_(static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight),
      samples_(2 * (FrameClock::SampleRate / FrameClock::FramesPerSecond + 1)) {
  if (watched) {
    replay_.emplace(std::move(watched->runs));
    loop_.Replay(&*replay_);
  }
  sound_.set_music(ReadOptions(frontend).music);
  loop_.session().set_folder(folder);
  loop_.Start();
  loop_.ConnectSound(&sound_);
  loop_.Shown(true);
  best_saved_ = loop_.session().game().s.HighScore;
  saved_.emplace([this](auto& fields) { Visit(fields); });
}

Core::~Core() { loop_.Close(); }

void Core::Run() {
  ReadInput();
  if (OptionsChanged(frontend_)) UseOptions(ReadOptions(frontend_));
  if (loop_.Advance()) KeepBestScore();
  loop_.TakeChanges();  // the picture is shown every frame; the rest is the frontend's
  Present();
  if (loop_.closed() && !silenced_) {
    // A watched game that ended keeps its last picture, in silence.
    sound_.PauseTune();
    sound_.HoldEffects(true);
    silenced_ = true;
  }
  const std::span<std::int16_t> frame(samples_.data(), 2 * clock_.SamplesThisFrame());
  sound_.Mix(frame);
  for (std::size_t done = 0; done < frame.size() / 2 && devices_.audio != nullptr;) {
    const std::size_t taken = devices_.audio(frame.data() + 2 * done, frame.size() / 2 - done);
    if (taken == 0) break;
    done += taken;
  }
  clock_.Step();
  if (quit_ && !asked_to_end_) {
    asked_to_end_ = true;
    frontend_.Ask(retro::Shutdown, nullptr);
  }
}

void Core::ReadInput() {
  if (devices_.poll != nullptr) devices_.poll();
  if (devices_.input == nullptr) return;
  const PadReading pad = ReadPad(devices_.input);
  loop_.Hold(InputSource::Pad, pad.held);
  if (pad.start && !pad_.start) Do(PadButtonCommand(PadButton::Start));
  if (pad.select && !pad_.select) Do(PadButtonCommand(PadButton::Back));
  pad_ = pad;
}

void Core::Do(Command command) {
  loop_.Do(command);
  if (loop_.closed()) quit_ = true;
}

// The game's keys by the window's default bindings, and those of the loop's
// own keys that RetroArch leaves free: the volume's - and = (and +), and
// Pause. The others (P, Esc, M, the keypad's volume, F11, F12) are
// RetroArch's own hotkeys, doing the same for every core; carried out here
// too, they would happen twice.
void Core::Key(bool down, unsigned key, bool alt) {
  if (key >= keys_.size()) return;
  if (down) {
    const std::string_view name = RetroKeyName(key);
    if (name == "-" || name == "=" || name == "+" || name == "Pause")
      Do(KeyCommand(name, alt, keys_[key]));  // a key already down repeats
  }
  keys_[key] = down;
  InputStates held = 0;
  for (unsigned k = 0; k < keys_.size(); ++k)
    if (keys_[k]) held |= DefaultKeyInputs(k);
  loop_.Hold(InputSource::Keyboard, held);
}

void Core::UseOptions(const CoreOptions& options) {
  sound_.set_music(options.music);
  // The loop turns its volume in steps, showing the level as it goes.
  while (loop_.volume() != options.volume)
    loop_.StepVolume(loop_.volume() < options.volume ? +1 : -1);
}

void Core::KeepBestScore() {
  Session& session = loop_.session();
  const std::int32_t best = session.game().s.HighScore;
  if (!session.keeps_score() || best <= best_saved_) return;
  session.SaveScore();
  best_saved_ = best;
}

void Core::Present() {
  if (devices_.video == nullptr) return;
  const std::uint32_t* pixels = loop_.notice_picture().Shown(loop_.surface(), shown_.data());
  devices_.video(pixels, SurfaceWidth, SurfaceHeight, SurfaceWidth * sizeof(std::uint32_t));
}

bool Core::Save(std::span<std::uint8_t> out) {
  return saved_->Save(out, game_tag_, [this](auto& fields) { Visit(fields); });
}

bool Core::Read(std::span<const std::uint8_t> in) {
  const StateRefusal refusal = saved_->Read(in, game_tag_, [this](auto& fields) { Visit(fields); });
  if (refusal != StateRefusal::None) {
    frontend_.Tell("pakumo: the state can't be loaded: " + std::string(RefusalText(refusal)));
    return false;
  }
  loop_.StateRead();
  silenced_ = false;
  return true;
}

}  // namespace pakumo
