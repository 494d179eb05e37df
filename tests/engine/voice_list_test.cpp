// The voice rule of the sound effects: a sound takes the first of its own
// voices that is not sounding, or makes a new one without limit, so a sound
// played again while it sounds overlaps itself; voices are numbered in the
// order they are made, across all sounds.
#include "engine/voice_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace pakumo {
namespace {

constexpr int Sounds = 7;

// Plays as a speaker would: a picked voice sounds until the test stops it.
class VoiceListTest : public ::testing::Test {
 protected:
  int Play(int sound) {
    const int voice = voices.Pick(sound, [this](int v) { return sounding.count(v) > 0; });
    if (voice >= 0) sounding.insert(voice);
    return voice;
  }

  VoiceList voices{Sounds};
  std::set<int> sounding;
};

TEST_F(VoiceListTest, ASoundPlayedAgainWhileItSoundsOverlapsItself) {
  EXPECT_EQ(Play(6), 0);
  EXPECT_EQ(Play(6), 1);  // the first voice keeps sounding, not cut off
  EXPECT_EQ(voices.VoiceCount(6), 2);
  EXPECT_EQ(voices.made(), 2);
}

TEST_F(VoiceListTest, TheFirstVoiceNotSoundingIsReused) {
  EXPECT_EQ(Play(0), 0);
  EXPECT_EQ(Play(0), 1);
  EXPECT_EQ(Play(0), 2);
  sounding.erase(2);
  sounding.erase(1);
  EXPECT_EQ(Play(0), 1);  // first in the list that is free, not the last to finish
  EXPECT_EQ(Play(0), 2);
  EXPECT_EQ(Play(0), 3);  // all busy again: a new voice
  EXPECT_EQ(voices.VoiceCount(0), 4);
}

TEST_F(VoiceListTest, AllBusyMakesANewVoiceWithoutLimit) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Play(3), i);
  EXPECT_EQ(voices.VoiceCount(3), 100);
  EXPECT_EQ(Play(4), 100);
  EXPECT_EQ(voices.VoiceCount(4), 1);
  EXPECT_EQ(voices.VoiceCount(5), 0);
}

TEST_F(VoiceListTest, VoicesAreNumberedAcrossSoundsAndEachSoundKeepsItsOwn) {
  EXPECT_EQ(Play(3), 0);
  EXPECT_EQ(Play(1), 1);
  EXPECT_EQ(Play(3), 2);
  EXPECT_EQ(Play(5), 3);
  EXPECT_EQ(voices.VoiceCount(3), 2);
  EXPECT_EQ(voices.VoiceCount(1), 1);
  EXPECT_EQ(voices.VoiceCount(5), 1);
  EXPECT_EQ(voices.made(), 4);

  sounding.clear();
  EXPECT_EQ(Play(5), 3);  // its own voice, though voices 0 to 2 are free too
  EXPECT_EQ(Play(1), 1);
  EXPECT_EQ(Play(3), 0);
  EXPECT_EQ(Play(0), 4);  // another sound's free voice is never borrowed
  EXPECT_EQ(voices.made(), 5);
}

TEST_F(VoiceListTest, OnlyTheSoundsOwnVoicesAreAskedAboutInOrder) {
  Play(3);
  Play(1);
  Play(3);
  std::vector<int> asked;
  const int voice = voices.Pick(3, [&](int v) {
    asked.push_back(v);
    return true;
  });
  EXPECT_EQ(asked, (std::vector<int>{0, 2}));
  EXPECT_EQ(voice, 3);
}

TEST(VoiceList, ASoundOutOfRangeGetsNoVoice) {
  struct Case {
    int sounds;  // sounds the list was made for
    int sound;   // the one played
  };
  const Case cases[] = {{Sounds, -1},      {Sounds, Sounds}, {Sounds, INT_MAX},
                        {Sounds, INT_MIN}, {0, 0},           {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sound << " of " << c.sounds << " sounds");
    VoiceList voices(c.sounds);
    bool asked = false;
    EXPECT_EQ(voices.Pick(c.sound, [&](int) { return asked = true; }), -1);
    EXPECT_FALSE(asked);
    EXPECT_EQ(voices.VoiceCount(c.sound), 0);
    EXPECT_EQ(voices.made(), 0);
  }
  VoiceList voices(Sounds);  // a bad play leaves the numbering alone
  voices.Pick(-1, [](int) { return true; });
  EXPECT_EQ(voices.Pick(0, [](int) { return true; }), 0);
}

}  // namespace
}  // namespace pakumo
