// Nothing may allocate inside a game tick, except a sound's voice list when
// every voice of that sound is busy. This program counts every allocation
// (it replaces the global allocation functions) and plays whole games through
// the main window with the real pictures, a silent sequencer and a sound
// device that makes voices, tick by tick.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "game/assets/assets.h"
#include "game/core/catalogue.h"
#include "engine/replay_file.h"
#include "frontends/headless/headless_devices.h"
#include "app/form.h"

namespace {
long allocations = 0;        // outside the growth of a voice list
long voice_allocations = 0;  // while a voice list grows
bool growing_voices = false;

void* Allocate(std::size_t size) {
  if (growing_voices) {
    ++voice_allocations;
  } else {
    ++allocations;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (growing_voices) {
    ++voice_allocations;
  } else {
    ++allocations;
  }
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace pakumo {
namespace {

// A sound device with room for every voice it will ever make; a voice sounds
// for as many ticks as its sound lasts. Between making a voice and starting
// it, the wave list adds the voice to its list: that is the one place a tick
// may allocate.
class VoiceMaker : public VoiceDevice {
 public:
  bool ready() const override { return true; }
  int CreateVoice(int item) override {
    if (made_ >= static_cast<int>(items_.size())) return -1;
    items_[static_cast<std::size_t>(made_)] = item;
    growing_voices = true;  // until Restart
    return made_++;
  }
  bool IsSounding(int voice) const override { return ends_[static_cast<std::size_t>(voice)] > tick; }
  void Restart(int voice) override {
    growing_voices = false;
    const SoundEntry& sound = SoundCatalogue[static_cast<std::size_t>(items_[static_cast<std::size_t>(voice)])];
    ends_[static_cast<std::size_t>(voice)] = tick + 1 + sound.samples * 20L / sound.rate;
  }
  long tick = 0;

 private:
  std::array<int, 4096> items_{};
  std::array<long, 4096> ends_{};
  int made_ = 0;
};

class TickInput : public InputDevice {
 public:
  explicit TickInput(const std::vector<std::uint8_t>& inputs) : inputs_(inputs) {}
  InputStates Read() override { return next_ < inputs_.size() ? inputs_[next_++] : 0; }

 private:
  const std::vector<std::uint8_t>& inputs_;
  std::size_t next_ = 0;
};

struct TickCount {
  long tick;
  int scene;
  long allocations;
};

struct WholeGame {
  const char* replay;
  int born_voices;  // at least this many voices of the explosion sound
};

class NoAllocation : public ::testing::TestWithParam<WholeGame> {};

TEST_P(NoAllocation, NoTickAfterTheFirstOfTheStageAllocates) {
  const ReplayParseResult replay =
      LoadReplayFile(std::string(PAKUMO_SOURCE_DIR) + "/tests/replays/" + GetParam().replay);
  ASSERT_TRUE(replay.ok()) << replay.error;
  std::vector<std::uint8_t> inputs;
  for (const ReplayRun& run : replay.runs) inputs.insert(inputs.end(), run.count, run.input);

  HeadlessDesktop desktop;
  Surface surface;
  const ImageList list = LoadPictureList();
  VoiceMaker voices;
  WaveList wave(&voices, SoundCount);
  SilentMidi midi;
  Player player(&midi);
  FrameTimer timer(0);
  TickInput input(inputs);
  TForm1 form(Components{&desktop, &surface, &player, &list, &timer, &wave, &input});
  form.FormCreate();
  form.game().s.ShowFps = 1;  // the frame-rate text is drawn too

  std::vector<TickCount> allocating;
  allocating.reserve(inputs.size());
  long stage_first_tick = 0;
  long play_ticks = 0;
  for (long tick = 1; tick <= static_cast<long>(inputs.size()); ++tick) {
    voices.tick = tick;
    timer.Poll(static_cast<std::uint32_t>(tick * FrameTimer::Interval));
    const long before = allocations;
    form.TimerTimer();
    const long made = allocations - before;
    const int scene = form.game().s.Scene;
    if (scene == ScenePlay) {
      ++play_ticks;
      if (stage_first_tick == 0) stage_first_tick = tick;
    }
    if (made != 0) allocating.push_back({tick, scene, made});
  }

  ASSERT_NE(stage_first_tick, 0) << "the replay never reaches the stage";
  EXPECT_GT(play_ticks, 1000);
  for (const TickCount& t : allocating) {
    EXPECT_LE(t.tick, stage_first_tick)
        << "tick " << t.tick << " (scene " << t.scene << ") made " << t.allocations
        << " allocations";
  }
  // Every sound's first play grows its list; the explosions of a cleared
  // stage overlap themselves and grow it further.
  EXPECT_GT(voice_allocations, 0);
  EXPECT_GE(wave.VoiceCount(SoundExplosion), GetParam().born_voices);
}

INSTANTIATE_TEST_SUITE_P(Replays, NoAllocation,
                         ::testing::Values(WholeGame{"clear.txt", 2}, WholeGame{"gameover.txt", 0}),
                         [](const ::testing::TestParamInfo<WholeGame>& param) {
                           const std::string name = param.param.replay;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace pakumo
