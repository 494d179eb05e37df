// The voice rule of the sound effects: a free voice is reused, a busy sound
// gets another voice without limit, and nothing sounds without a device.
#include <gtest/gtest.h>

#include "game/core/catalogue.h"
#include "game/audio/audio.h"
#include "support/fakes.h"
#include "game/core/game.h"
#include "engine/wave_list.h"

namespace pakumo {
namespace {

using testing::FakeVoices;
using testing::RecordingObserver;

// Runs a WaveList over a fake device, so each test can see which voices exist, finish chosen ones
// by hand and count their restarts. Plays enter through PlaySound on the Game or straight through
// wave_.Play and end in the same list; device_ then shows what sounds, trace_ what was asked for.
class WaveListTest : public ::testing::Test {
 protected:
  WaveListTest() : wave_(&device_, SoundCount) {
    wave_.set_observer(&trace_);
    g_.wave = &wave_;
  }

  // wave_ is given the addresses of device_ and trace_, and g_ that of wave_. Members are
  // destroyed in reverse order of declaration, so this order keeps each target alive longer than
  // its user.
  FakeVoices device_;
  RecordingObserver trace_;
  WaveList wave_;
  Game g_;
};

TEST_F(WaveListTest, ASoundPlayedAgainWhileItSoundsOverlapsWithoutCuttingTheFirst) {
  PlaySound(g_, SoundExplosion);
  PlaySound(g_, SoundExplosion);
  ASSERT_EQ(wave_.VoiceCount(SoundExplosion), 2);
  ASSERT_EQ(device_.voices.size(), 2u);
  for (const FakeVoices::Voice& v : device_.voices) {
    EXPECT_EQ(v.item, SoundExplosion);
    EXPECT_TRUE(v.sounding);
    EXPECT_EQ(v.restarts, 1);  // the first was not restarted by the second play
  }
  EXPECT_EQ(trace_.sounds, (std::vector<int>{SoundExplosion, SoundExplosion}));
}

TEST_F(WaveListTest, TheFirstFinishedVoiceIsReused) {
  for (int i = 0; i < 3; ++i) wave_.Play(SoundEat);
  // Voice 2 finishes before voice 1, so the reuse of voice 1 shows that list order decides, not
  // which voice fell silent first.
  device_.Finish(2);
  device_.Finish(1);
  wave_.Play(SoundEat);
  EXPECT_EQ(wave_.VoiceCount(SoundEat), 3);
  EXPECT_EQ(device_.voices[0].restarts, 1);
  EXPECT_EQ(device_.voices[1].restarts, 2);  // first in the list that was free
  EXPECT_EQ(device_.voices[2].restarts, 1);
  EXPECT_FALSE(device_.voices[2].sounding);
}

TEST_F(WaveListTest, VoicesGrowWithoutLimitAndEachItemKeepsItsOwn) {
  // No voice finishes in between, so each play finds all earlier ones busy.
  for (int i = 0; i < 100; ++i) wave_.Play(SoundShutter);
  wave_.Play(SoundFall);
  EXPECT_EQ(wave_.VoiceCount(SoundShutter), 100);
  EXPECT_EQ(wave_.VoiceCount(SoundFall), 1);
  EXPECT_EQ(wave_.VoiceCount(SoundEat), 0);
  EXPECT_EQ(device_.voices.back().item, SoundFall);
}

TEST_F(WaveListTest, WithoutSoundOutputPlaysAreRecordedButNothingSounds) {
  device_.is_ready = false;
  PlaySound(g_, SoundStart);
  PlaySound(g_, SoundStart);
  EXPECT_TRUE(device_.voices.empty());
  EXPECT_EQ(wave_.VoiceCount(SoundStart), 0);
  EXPECT_EQ(trace_.sounds, (std::vector<int>{SoundStart, SoundStart}));

  WaveList no_device(nullptr, SoundCount);
  no_device.set_observer(&trace_);
  no_device.Play(SoundHighScore);
  EXPECT_EQ(trace_.sounds.back(), SoundHighScore);
}

TEST_F(WaveListTest, AnIndexOutsideTheListIsRecordedAndIgnored) {
  wave_.Play(-1);
  // SoundCount is one past the last valid index, as -1 is one before the first.
  wave_.Play(SoundCount);
  EXPECT_TRUE(device_.voices.empty());
  EXPECT_EQ(trace_.sounds, (std::vector<int>{-1, SoundCount}));
  EXPECT_EQ(wave_.VoiceCount(SoundCount), 0);
}

}  // namespace
}  // namespace pakumo
