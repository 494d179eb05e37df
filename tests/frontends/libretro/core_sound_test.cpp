// The core's mixer: each effect at its own level in both channels, copies
// that overlap, effects held and let go, a play beyond every voice, the
// tune's start, fades and place, the music turned off and on, and a moment
// of it all saved and read back sample for sample.
#include "frontends/libretro/core_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/midi_file.h"
#include "engine/state_bytes.h"
#include "engine/wave_file.h"
#include "frontends/libretro/built_in_tunes.h"
#include "game/assets/assets.h"

namespace pakumo {
namespace {

using Samples = std::vector<std::int16_t>;

Samples Mix(CoreSound& sound, std::size_t frames) {
  Samples out(2 * frames);
  sound.Mix(out);
  return out;
}

// An effect's own samples (one channel), as 16-bit samples.
Samples Effect(int index) {
  const WaveSamples wave = ReadWaveSamples(SoundFile(index));
  Samples out;
  for (const float v : wave.samples)
    out.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
  return out;
}

Samples Left(const Samples& stereo) {
  Samples left;
  for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

class CoreSoundTest : public ::testing::Test {
 protected:
  Frontend frontend_;
  CoreSound sound_{frontend_};
};

TEST_F(CoreSoundTest, AnEffectSoundsAtItsOwnLevelInBothChannels) {
  const Samples eat = Effect(SoundEat);
  sound_.PlayEffect(SoundEat);
  const Samples out = Mix(sound_, eat.size() + 100);
  for (std::size_t i = 0; i < eat.size(); ++i) {
    ASSERT_EQ(out[2 * i], eat[i]) << i;
    ASSERT_EQ(out[2 * i + 1], eat[i]) << i;
  }
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(2 * eat.size()), out.end(),
                          [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(sound_.sounding(), 0);
}

// The high score's sound is 11025 Hz: each of its samples, then halfway to
// the next, at the mixer's 22050.
TEST_F(CoreSoundTest, AnEffectAtHalfTheRateComesAtTwiceItsSamples) {
  const WaveSamples wave = ReadWaveSamples(SoundFile(SoundHighScore));
  ASSERT_EQ(wave.rate, 11025);
  sound_.PlayEffect(SoundHighScore);
  const Samples out = Left(Mix(sound_, 2 * wave.frames + 10));
  for (std::size_t i = 0; i + 1 < wave.frames; ++i) {
    const float v = wave.samples[i], next = wave.samples[i + 1];
    ASSERT_NEAR(out[2 * i], v * 32767.0f, 1) << i;
    ASSERT_NEAR(out[2 * i + 1], (v + next) / 2 * 32767.0f, 1) << i;
  }
  EXPECT_EQ(sound_.sounding(), 0) << "it ended after twice its samples";
}

// A second copy played while the first sounds adds to it; neither is cut.
TEST_F(CoreSoundTest, CopiesOfAnEffectOverlap) {
  const Samples eat = Effect(SoundEat);
  sound_.PlayEffect(SoundEat);
  Mix(sound_, 500);
  sound_.PlayEffect(SoundEat);
  EXPECT_EQ(sound_.sounding(), 2);
  const Samples out = Left(Mix(sound_, 200));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], eat[500 + i] + eat[i], 1) << i;
}

// Held, an effect waits where it is (a new one at its start); let go, each
// goes on from there: the mix then is the one no hold interrupted.
TEST_F(CoreSoundTest, HeldEffectsWaitAndGoOnWhereTheyWere) {
  sound_.PlayEffect(SoundEat);
  Mix(sound_, 300);
  sound_.HoldEffects(true);
  sound_.PlayEffect(SoundEat);
  const Samples held = Mix(sound_, 1000);
  EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](std::int16_t s) { return s == 0; }));
  sound_.HoldEffects(false);

  CoreSound unheld(frontend_);
  unheld.PlayEffect(SoundEat);
  Mix(unheld, 300);
  unheld.PlayEffect(SoundEat);
  EXPECT_EQ(Mix(sound_, 1000), Mix(unheld, 1000));
}

// Every voice busy: a new play takes the place of the copy nearest its end.
TEST_F(CoreSoundTest, APlayBeyondEveryVoiceReplacesTheCopyNearestItsEnd) {
  for (int i = 0; i < CoreSound::Voices; ++i) {
    sound_.PlayEffect(i == 0 ? SoundEat : SoundExplosion);
    Mix(sound_, 10);
  }
  ASSERT_EQ(sound_.sounding(), CoreSound::Voices);
  sound_.PlayEffect(SoundStart);
  EXPECT_EQ(sound_.sounding(), CoreSound::Voices);
  Mix(sound_, Effect(SoundEat).size());  // had the eat been kept, it would end now
  EXPECT_EQ(sound_.sounding(), CoreSound::Voices) << "the eat, nearest its end, gave way";
}

// The tunes built in: found by the name the game opens them by, wherever
// the path says they are.
TEST_F(CoreSoundTest, TheBuiltInTunesAreFoundByTheirNames) {
  const SoundDevice::BuiltIn title = sound_.BuiltInTune("/any/where/pakumo_title.mid");
  ASSERT_FALSE(title.midi.empty());
  ASSERT_NE(title.info, nullptr);
  EXPECT_EQ(title.info->length_ms, ReadMidiFileInfo(title.midi).length_ms);
  EXPECT_FALSE(sound_.BuiltInTune("pakumo_game.mid").midi.empty());
  EXPECT_TRUE(sound_.BuiltInTune("mine.mid").midi.empty());
  EXPECT_TRUE(sound_.LoadTune("/x/pakumo_game.mid", {}, {}));
  EXPECT_FALSE(sound_.LoadTune("/x/mine.mid", {}, {}));
  EXPECT_TRUE(sound_.PlaysTunes());
  sound_.set_music(false);
  EXPECT_FALSE(sound_.PlaysTunes());
}

// The rendered tune plays at least as long as its MIDI file says, and a few
// seconds more as its last notes ring out: a play ends by the MIDI file's
// length, never in a silence of the recording's.
TEST_F(CoreSoundTest, EachRenderedTuneLastsAsLongAsItsMidiFile) {
  for (const BuiltInTuneFiles& tune : BuiltInTunes()) {
    TuneStream stream;
    ASSERT_TRUE(stream.Open(tune.ogg, CoreSound::Rate, nullptr)) << tune.name;
    const MidiFileInfo info = ReadMidiFileInfo(tune.midi);
    ASSERT_TRUE(info.ok()) << tune.name;
    const double seconds = static_cast<double>(stream.length()) / CoreSound::Rate;
    EXPECT_GE(seconds, info.length_ms / 1000.0) << tune.name;
    EXPECT_LE(seconds, info.length_ms / 1000.0 + 8.0) << tune.name;
  }
}

// `frames` frames of a built-in tune as a stream read from `at` gives them,
// as 16-bit levels.
std::vector<float> TuneFrom(std::size_t tune, std::size_t at, std::size_t frames) {
  TuneStream stream;
  EXPECT_TRUE(stream.Open(BuiltInTunes()[tune].ogg, CoreSound::Rate, nullptr));
  stream.Seek(at);
  std::vector<float> samples(2 * frames);
  stream.Read(samples.data(), frames);
  for (float& sample : samples) sample *= 32767.0f;
  return samples;
}

float Peak(const Samples& s) {
  std::int16_t peak = 0;
  for (const std::int16_t v : s)
    peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
  return peak;
}

// A pause fades out over 10 ms and stays silent; a resume goes on at the
// place the game's clock says, fading in; a halt is silent at once.
TEST_F(CoreSoundTest, TheTuneFadesOutAndInAndGoesOnAtItsPlace) {
  ASSERT_TRUE(sound_.LoadTune("pakumo_game.mid", {}, {}));
  sound_.StartTune();
  Mix(sound_, 22050);  // a second in: the tune sounds
  EXPECT_GT(Peak(Mix(sound_, 2205)), 1000);
  sound_.PauseTune();
  const Samples fade = Mix(sound_, 2 * CoreSound::FadeFrames);
  EXPECT_GT(Peak(Samples(fade.begin(), fade.begin() + 40)), 0);
  EXPECT_EQ(Peak(Samples(fade.begin() + 2 * CoreSound::FadeFrames, fade.end())), 0);
  EXPECT_EQ(Peak(Mix(sound_, 5000)), 0);

  // Resumed two seconds in: the same samples as a stream read from there,
  // once the fade-in is over.
  sound_.ResumeTune(2000);
  const Samples resumed = Mix(sound_, 1000);
  const std::vector<float> expected = TuneFrom(1, 44100, 1000);
  for (std::size_t i = 2 * CoreSound::FadeFrames; i < resumed.size(); ++i)
    ASSERT_NEAR(resumed[i], expected[i], 1) << i;

  sound_.HaltTune();
  EXPECT_EQ(Peak(Mix(sound_, 1000)), 0);
}

// Turned off, the tune is silent but keeps its time; turned on again, it is
// heard at the place it reached.
TEST_F(CoreSoundTest, WithTheMusicOffTheTuneKeepsItsTime) {
  ASSERT_TRUE(sound_.LoadTune("pakumo_title.mid", {}, {}));
  sound_.StartTune();
  sound_.set_music(false);
  EXPECT_EQ(Peak(Mix(sound_, 22050)), 0);
  sound_.set_music(true);
  const Samples out = Mix(sound_, 500);
  const std::vector<float> expected = TuneFrom(0, 22050, 500);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1) << i;
}

// Saved with effects sounding, a tune fading in and the volume gliding,
// read back into another mixer: the same samples from there on.
TEST_F(CoreSoundTest, AMomentReadBackGoesOnSampleForSample) {
  ASSERT_TRUE(sound_.LoadTune("pakumo_game.mid", {}, {}));
  sound_.StartTune();
  sound_.PlayEffect(SoundExplosion);
  Mix(sound_, 3000);
  sound_.PauseTune();
  sound_.ResumeTune(500);
  sound_.PlayEffect(SoundEat);
  sound_.SetGain(0.2f);
  Mix(sound_, 50);
  std::vector<std::uint8_t> bytes(4096);
  StateWriter writer(bytes);
  sound_.VisitState(writer);
  ASSERT_TRUE(writer.ok());
  bytes.resize(writer.size());
  const Samples went_on = Mix(sound_, 30000);

  CoreSound other(frontend_);
  StateReader reader(bytes);
  other.VisitState(reader);
  ASSERT_TRUE(reader.done());
  EXPECT_EQ(Mix(other, 30000), went_on);

  bytes[0] = 9;  // a voice of a sound that does not exist
  CoreSound refused(frontend_);
  StateReader bad(bytes);
  refused.VisitState(bad);
  EXPECT_FALSE(bad.ok());
}

}  // namespace
}  // namespace pakumo
