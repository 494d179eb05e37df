#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "support/stage_fixture.h"

namespace pakumo::stage_test {
namespace {

using TimelineTest = StageTest;

// The generator advanced by `calls` draws, and the values drawn.
struct Draws {
  std::uint32_t seed_after;
  std::vector<int> values;
};
Draws Draw(std::uint32_t seed, const std::vector<int>& ns) {
  GameState ref;
  ref.Seed = seed;
  Draws d{};
  for (int n : ns) d.values.push_back(Random(ref, n));
  d.seed_after = ref.Seed;
  return d;
}

// ---- phase 1 and the order of random draws ----

TEST_F(TimelineTest, RandomDrawsFollowTheObjectOrderWithinATick) {
  // t = 399: a fruit may start (seed 0 draws 0 out of 100, below 17), two
  // fruit land, the orange starts and lands, the extra-life apple lands.
  GameState& s = g.s;
  s.Seed = 0;
  s.SceneTick = 399;
  s.FruitActive[50] = 1;
  s.FruitY[50] = 381;
  s.FruitActive[10] = 1;
  s.FruitY[10] = 383;
  s.FruitActive[3] = 1;
  s.FruitY[3] = 300;
  s.FruitX[3] = 77;
  s.BonusActive = 1;
  s.BonusY = 381;
  s.ExtraLifeActive = 1;
  s.ExtraLifeY = 384;
  StageTimelineTick(g);

  const Draws d = Draw(0, {100, 375, 375, 375, 375, 375, 375});
  ASSERT_EQ(d.values[0], 0);
  EXPECT_EQ(s.Seed, d.seed_after);
  // the new fruit takes the highest free slot and moves at once
  EXPECT_EQ(s.FruitActive[49], 1);
  EXPECT_EQ(s.FruitX[49], d.values[1] + 5);
  EXPECT_EQ(s.FruitY[49], -10);
  // landings in slot order: 10 before 50
  EXPECT_EQ(s.FruitX[10], d.values[2] + 5);
  EXPECT_EQ(s.FruitX[50], d.values[3] + 5);
  for (int i : {10, 50}) {
    EXPECT_EQ(s.FruitActive[i], 0);
    EXPECT_EQ(s.FruitY[i], -15);
  }
  EXPECT_EQ(s.FruitY[3], 305);
  // the orange is drawn where it landed, at its new x, then parked elsewhere
  EXPECT_EQ(Pics(PicFruit).back().pattern, 1);
  const std::vector<PicCall> oranges = [&] {
    std::vector<PicCall> out;
    for (const PicCall& p : Pics(PicFruit)) {
      if (p.pattern == 3) out.push_back(p);
    }
    return out;
  }();
  EXPECT_EQ(oranges, (std::vector<PicCall>{{PicFruit, 3, d.values[4] + 5, 386}}));
  EXPECT_EQ(s.BonusX, d.values[5] + 5);
  EXPECT_EQ(s.BonusY, -15);
  EXPECT_EQ(s.BonusActive, 0);
  EXPECT_EQ(s.ExtraLifeX, d.values[6] + 5);
  EXPECT_EQ(s.ExtraLifeY, -15);
}

TEST_F(TimelineTest, LandedRainFruitIsDrawnParked) {
  g.s.SceneTick = 500;
  g.s.Seed = 134775814;  // draws 86: nothing starts
  g.s.FruitActive[7] = 1;
  g.s.FruitY[7] = 385;
  StageTimelineTick(g);
  const Draws d = Draw(134775814, {100, 375});
  EXPECT_EQ(g.s.Seed, d.seed_after);
  EXPECT_EQ(Pics(PicFruit)[0], (PicCall{PicFruit, 0, d.values[1] + 5, -15}));
}

TEST_F(TimelineTest, RainStartsOnlyBelowTheChanceAndBefore1000) {
  struct Case {
    const char* name;
    std::uint32_t seed;  // the first draw out of 100 is 0, 3 or 86
    int t;
    bool all_in_flight;
    bool starts;
  };
  const Case cases[] = {
      {"first frame, 0 < 10", 0, 1, false, true},
      {"first frame, 3 < 10", 1, 1, false, true},
      {"86 too high", 134775814, 999, false, false},
      {"no start from 1000", 0, 1000, false, false},
      {"no start at 1119", 0, 1119, false, false},
      {"no free slot", 0, 1, true, false},
  };
  for (const Case& c : cases) {
    StartOfStage(g.s);
    g.s.Seed = c.seed;
    g.s.SceneTick = static_cast<std::int16_t>(c.t);
    if (c.all_in_flight) {
      for (int i = 1; i <= FruitSlots; ++i) {
        g.s.FruitActive[i] = 1;
        g.s.FruitY[i] = 0;
      }
    }
    StageTimelineTick(g);
    const Draws d = Draw(c.seed, c.starts ? std::vector<int>{100, 375} : std::vector<int>{100});
    EXPECT_EQ(g.s.Seed, d.seed_after) << c.name;
    if (!c.all_in_flight) {
      EXPECT_EQ(g.s.FruitActive[50], c.starts ? 1 : 0) << c.name;
    }
  }
}

// ---- phase 2 ----

TEST_F(TimelineTest, FormationIsSetUpAt1120WithFlagsLeftAlone) {
  GameState& s = g.s;
  s.SceneTick = 1120;
  s.FruitActive[5] = 1;
  s.FruitY[5] = 200;
  s.FruitY[30] = 99;
  s.PhaseCursor = 17;
  StageTimelineTick(g);
  for (int i = 1; i <= FruitSlots; ++i) {
    EXPECT_EQ(s.FruitY[i], -15) << i;
    EXPECT_EQ(s.ReleaseTick[i], 20 * i + 70) << i;
  }
  EXPECT_EQ(s.FruitActive[5], 1);
  EXPECT_EQ(s.FruitActive[1], 0);
  EXPECT_EQ(s.PhaseCursor, 1);
  EXPECT_EQ(s.ActorX, 370);
  EXPECT_EQ(s.ActorY, 20);
  EXPECT_EQ(Pics(PicFruit), std::vector<PicCall>{});  // slot 1 idle, 5 beyond the cursor
}

TEST_F(TimelineTest, NewestFormationFruitFallsAgainOnceEaten) {
  GameState& s = g.s;
  for (int t = 1120; t <= 1135; ++t) {
    s.SceneTick = static_cast<std::int16_t>(t);
    StageTimelineTick(g);
  }
  ASSERT_EQ(s.FruitY[1], -15 + 7 * 6);
  s.FruitActive[1] = 0;  // eaten
  s.FruitY[1] = -15;
  s.SceneTick = 1136;
  StageTimelineTick(g);
  EXPECT_EQ(s.FruitActive[1], 1);
  EXPECT_EQ(s.FruitX[1], 10);
  EXPECT_EQ(s.FruitY[1], -8);
}

TEST_F(TimelineTest, FormationLandingTakesTenOfCapacityDownTo50) {
  for (int capacity : {100, 55, 50}) {
    StartOfStage(g.s);
    g.s.SceneTick = 1120;
    StageTimelineTick(g);
    g.s.SceneTick = 1125;
    g.s.FruitActive[1] = 1;
    g.s.FruitY[1] = 380;
    g.s.StaminaMax = static_cast<std::int16_t>(capacity);
    StageTimelineTick(g);
    EXPECT_EQ(g.s.StaminaMax, std::max(capacity - 10, 50)) << capacity;
    EXPECT_EQ(g.s.FruitActive[1], 0);
    EXPECT_EQ(g.s.FruitY[1], -15);
  }
}

// ---- phase 3, steered by hand ----

// At t = 2500 with sachan off its drop points, only slot 1 moves.
class HomingTest : public StageTest {
 protected:
  void SetUpHoming(int fruit_x, int fruit_y) {
    g.s.SceneTick = 2500;
    g.s.ActorX = 25;
    g.s.ActorY = 20;
    g.s.PhaseCursor = 0;
    g.s.FruitActive[1] = 1;
    g.s.FruitX[1] = static_cast<std::int16_t>(fruit_x);
    g.s.FruitY[1] = static_cast<std::int16_t>(fruit_y);
  }
};

TEST_F(HomingTest, SteersOnePixelPerWholeTwentyTowardThePlayer) {
  struct Case {
    int distance, step;
  };
  for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{45, 2}, Case{-19, 0},
                       Case{-20, -1}, Case{-39, -1}, Case{-40, -2}}) {
    SetUpHoming(100, 100);
    g.s.PlayerX = static_cast<std::int16_t>(100 + c.distance);
    StageTimelineTick(g);
    EXPECT_EQ(g.s.FruitX[1], 100 + c.step) << c.distance;
    EXPECT_EQ(g.s.FruitY[1], 107);
  }
}

TEST_F(HomingTest, LandingTakesCapacityOrALife) {
  struct Case {
    int capacity, lives, capacity_after, lives_after;
  };
  for (const Case c : {Case{100, 3, 70, 3}, Case{80, 3, 50, 3}, Case{79, 3, 200, 2},
                       Case{79, 0, 200, -1}}) {
    SetUpHoming(100, 380);
    g.s.PlayerX = 100;
    g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
    g.s.Lives = static_cast<std::int8_t>(c.lives);
    const std::uint32_t seed = g.s.Seed;
    StageTimelineTick(g);
    EXPECT_EQ(g.s.StaminaMax, c.capacity_after) << c.capacity;
    EXPECT_EQ(g.s.Lives, c.lives_after) << c.capacity;
    EXPECT_EQ(g.s.FruitActive[1], 0);
    EXPECT_EQ(g.s.FruitY[1], -15);
    EXPECT_EQ(g.s.FruitX[1], 100);  // x stays, no random draw
    EXPECT_EQ(g.s.Seed, seed);
  }
}

TEST_F(TimelineTest, RowOfElevenAt3100KeepsHeights) {
  g.s.SceneTick = 3100;
  g.s.ActorX = 170;
  g.s.ActorY = 20;
  g.s.PlayerX = 10;
  g.s.FruitActive[4] = 1;
  g.s.FruitY[4] = 200;
  g.s.FruitX[4] = 300;
  StageTimelineTick(g);
  for (int i = 1; i <= 11; ++i) {
    const int x = 30 * i - 20;
    EXPECT_EQ(g.s.FruitActive[i], 1) << i;
    EXPECT_EQ(g.s.FruitX[i], x + (10 - x) / 20) << i;
    EXPECT_EQ(g.s.FruitY[i], i == 4 ? 207 : -8) << i;
  }
  EXPECT_EQ(g.s.FruitActive[12], 0);
}

TEST_F(TimelineTest, FormationFruitLeftInUpperSlotsStandsStillInPhase3) {
  g.s.SceneTick = 2450;
  g.s.ActorX = 25;
  g.s.FruitActive[30] = 1;
  g.s.FruitY[30] = 100;
  g.s.FruitX[30] = 50;
  StageTimelineTick(g);
  EXPECT_EQ(g.s.FruitY[30], 100);
  EXPECT_EQ(g.s.FruitActive[30], 1);
  for (const PicCall& p : Pics(PicFruit)) EXPECT_NE(p.x, 50);
}

// ---- the whole script, run once with the creature standing at x 180 ----

struct TickRecord {
  GameState before;
  GameState after;
  std::vector<Call> calls;
};

class WholeTimeline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto fixture = std::make_unique<Recorder>();
    ticks_ = new std::map<int, TickRecord>();
    Game& game = fixture->g;
    for (int t = 1; t <= 3350; ++t) {
      game.s.SceneTick = static_cast<std::int16_t>(t);
      TickRecord record;
      record.before = game.s;
      fixture->log.calls.clear();
      StageTimelineTick(game);
      record.after = game.s;
      record.calls = fixture->log.calls;
      (*ticks_)[t] = std::move(record);
    }
  }
  static void TearDownTestSuite() {
    delete ticks_;
    ticks_ = nullptr;
  }

  struct Recorder {
    Recorder() : list(PlaceholderPictures()), wave(nullptr, SoundCount), player(nullptr) {
      surface.set_observer(&log);
      wave.set_observer(&log);
      g.surface = &surface;
      g.list = &list;
      g.wave = &wave;
      g.player = &player;
      StartOfStage(g.s);
      g.s.PlayerX = 180;
    }
    RecordingObserver log;
    Surface surface;
    ImageList list;
    WaveList wave;
    Player player;
    Game g;
  };

  static const TickRecord& At(int t) { return ticks_->at(t); }
  static std::vector<PicCall> PicsAt(int t, int index) {
    std::vector<PicCall> out;
    for (const Call& c : At(t).calls) {
      if (c.kind == Call::Pic && c.a[0] == index) out.push_back({c.a[0], c.a[1], c.a[2], c.a[3]});
    }
    return out;
  }
  static std::vector<Call> WavesAt(int t) {
    std::vector<Call> out;
    for (const Call& c : At(t).calls) {
      if (c.kind == Call::Wave) out.push_back(c);
    }
    return out;
  }
  static std::vector<int> SoundsAt(int t) {
    std::vector<int> out;
    for (const Call& c : At(t).calls) {
      if (c.kind == Call::Sound) out.push_back(c.a[0]);
    }
    return out;
  }

  static std::map<int, TickRecord>* ticks_;
};
std::map<int, TickRecord>* WholeTimeline::ticks_ = nullptr;

TEST_F(WholeTimeline, FormationReleasesOneSlotEveryTwentyTicksAtItsPlace) {
  // six sweeps across the field, then the middle
  std::vector<int> formation;
  auto sweep = [&](int from, int step, int count) {
    for (int j = 0; j < count; ++j) formation.push_back(from + step * j);
  };
  sweep(10, 90, 5);
  sweep(298, -72, 5);
  sweep(55, 45, 8);
  sweep(330, -40, 9);
  sweep(46, 36, 10);
  sweep(340, -30, 12);
  formation.push_back(190);
  ASSERT_EQ(formation.size(), 50u);

  for (int t = 1120; t < 1130; ++t) {
    for (int i = 1; i <= FruitSlots; ++i) ASSERT_EQ(At(t).after.FruitActive[i], 0) << t;
  }
  for (int i = 1; i <= FruitSlots; ++i) {
    const int release = 20 * i + 1110;
    EXPECT_EQ(At(release - 1).after.FruitActive[i], 0) << i;
    EXPECT_EQ(At(release).after.FruitActive[i], 1) << i;
    EXPECT_EQ(At(release).after.FruitX[i], formation[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(At(release).after.FruitY[i], -8) << i;
    EXPECT_EQ(At(release).after.PhaseCursor, i);
  }
  EXPECT_EQ(At(1130).after.FruitX[1], 10);
  EXPECT_EQ(At(1390).after.FruitX[14], 190);
}

TEST_F(WholeTimeline, LastFormationSlotKeepsFallingAgainUntilPhase3) {
  std::vector<int> landings;
  for (int t = 2110; t <= 2399; ++t) {
    if (At(t).before.FruitActive[50] == 1 && At(t).after.FruitActive[50] == 0) landings.push_back(t);
  }
  EXPECT_EQ(landings, (std::vector<int>{2167, 2225, 2283, 2341, 2399}));
  EXPECT_EQ(At(2399).after.FruitY[50], -15);
  // an earlier slot that landed after the next release stays parked
  EXPECT_EQ(At(1187).after.FruitActive[1], 0);
  for (int t = 1188; t <= 2399; ++t) ASSERT_EQ(At(t).after.FruitActive[1], 0) << t;
}

TEST_F(WholeTimeline, PikoriSweepsBlinksAndRipplesAway) {
  EXPECT_EQ(PicsAt(1120, PicPikori), (std::vector<PicCall>{{PicPikori, 0, 370, 20}}));
  EXPECT_EQ(PicsAt(1121, PicPikori), (std::vector<PicCall>{{PicPikori, 0, 360, 20}}));
  EXPECT_EQ(PicsAt(1159, PicPikori), (std::vector<PicCall>{{PicPikori, 0, -20, 20}}));
  EXPECT_EQ(PicsAt(1160, PicPikori), (std::vector<PicCall>{{PicPikori, 0, 370, 20}}));
  for (int t : {2200, 2201, 2204, 2297}) EXPECT_EQ(PicsAt(t, PicPikori).size(), 1u) << t;
  for (int t : {2202, 2203, 2298, 2299}) EXPECT_TRUE(PicsAt(t, PicPikori).empty()) << t;
  for (int t = 2300; t <= 2330; ++t) {
    EXPECT_TRUE(PicsAt(t, PicPikori).empty()) << t;
    const std::vector<Call> waves = WavesAt(t);
    ASSERT_EQ(waves.size(), 1u) << t;
    const int step = t - 2299;
    const std::array<int, 9> expected = {PicPikori, 0, 180, 20, 60, 30, 2 * step, 20, step};
    EXPECT_EQ(waves[0].a, expected) << t;
  }
  EXPECT_EQ(WavesAt(2330)[0].a[6], 62);
  for (int t : {2299, 2331, 2399}) EXPECT_TRUE(WavesAt(t).empty()) << t;
  EXPECT_TRUE(PicsAt(2331, PicPikori).empty());
}

TEST_F(WholeTimeline, SachanDropsFiftyFruitEveryTwelveTicks) {
  std::vector<int> drop_ticks;
  std::vector<int> drop_x;
  for (int t = 2400; t < 3000; ++t) {
    const TickRecord& r = At(t);
    for (int i = 1; i <= 20; ++i) {
      if (r.after.FruitActive[i] == 1 && r.after.FruitY[i] == 27) {
        drop_ticks.push_back(t);
        drop_x.push_back(r.before.ActorX);
      }
    }
  }
  ASSERT_EQ(drop_ticks.size(), 50u);
  for (std::size_t j = 0; j < drop_ticks.size(); ++j) {
    EXPECT_EQ(drop_ticks[j], 2406 + 12 * static_cast<int>(j));
  }
  EXPECT_EQ(drop_x.front(), 140);
  EXPECT_EQ(drop_x.back(), 200);
  EXPECT_EQ(drop_ticks.back(), 2994);
  // the first drop steers toward x 180 on its first move
  EXPECT_EQ(At(2406).after.FruitX[20], 140 + (180 - 140) / 20);
  EXPECT_EQ(PicsAt(2400, PicSachan), (std::vector<PicCall>{{PicSachan, 0, 165, 20}}));
}

TEST_F(WholeTimeline, SachanBlinksThenStandsInTheExplosions) {
  for (int t = 3000; t <= 3199; ++t) {
    const std::vector<PicCall> shown = PicsAt(t, PicSachan);
    if (t % 4 <= 1) {
      EXPECT_EQ(shown, (std::vector<PicCall>{{PicSachan, 0, 170, 20}})) << t;
    } else {
      EXPECT_TRUE(shown.empty()) << t;
    }
  }
  for (int t = 3200; t <= 3230; ++t) {
    EXPECT_EQ(PicsAt(t, PicSachan), (std::vector<PicCall>{{PicSachan, 0, 180, 30}})) << t;
  }
  EXPECT_TRUE(PicsAt(3231, PicSachan).empty());
  // from 3000 on it is drawn before the fruit
  const std::vector<Call>& calls = At(3100).calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().a[0], PicSachan);
}

TEST_F(WholeTimeline, SixExplosionsAndSixBorns) {
  struct Blast {
    int x, y, first;
  };
  const Blast blasts[] = {{160, 20, 3200}, {200, 30, 3205}, {190, 40, 3209},
                          {170, 50, 3213}, {210, 10, 3217}, {180, 30, 3223}};
  std::vector<int> born_ticks;
  for (int t = 2400; t <= 3350; ++t) {
    std::vector<PicCall> expected;
    for (const Blast& b : blasts) {
      if (t >= b.first && t <= b.first + 7) expected.push_back({PicExplosion, t - b.first, b.x, b.y});
    }
    EXPECT_EQ(PicsAt(t, PicExplosion), expected) << t;
    for (int sound : SoundsAt(t)) {
      EXPECT_EQ(sound, SoundExplosion);
      born_ticks.push_back(t);
    }
  }
  EXPECT_EQ(born_ticks, (std::vector<int>{3200, 3205, 3209, 3213, 3217, 3223}));
  // explosion 3 shows its last frame on 3216 and nothing after
  ASSERT_EQ(PicsAt(3216, PicExplosion).size(), 2u);
  EXPECT_EQ(PicsAt(3216, PicExplosion)[0], (PicCall{PicExplosion, 7, 190, 40}));
  for (const PicCall& p : PicsAt(3217, PicExplosion)) EXPECT_NE(p.x, 190);
}

TEST_F(WholeTimeline, OrangeAndExtraLifeStartOnTheirTicks) {
  std::vector<int> oranges, apples;
  for (int t = 1; t <= 3350; ++t) {
    if (At(t).before.BonusActive == 0 && At(t).after.BonusActive == 1) oranges.push_back(t);
    if (At(t).before.ExtraLifeActive == 0 && At(t).after.ExtraLifeActive == 1) apples.push_back(t);
  }
  EXPECT_EQ(oranges, (std::vector<int>{399, 799, 1199, 1599, 1999, 2399, 2499, 2599, 2699, 2799,
                                       2899, 2999, 3099}));
  EXPECT_EQ(apples, (std::vector<int>{900, 1900, 2400, 2700, 2800, 2900, 3000}));

  // the orange of 2399 is drawn on the ground at 2479, then parked
  std::vector<PicCall> at_2479;
  for (const PicCall& p : PicsAt(2479, PicFruit)) {
    if (p.pattern == 3) at_2479.push_back(p);
  }
  EXPECT_EQ(at_2479, (std::vector<PicCall>{{PicFruit, 3, At(2478).after.BonusX, 390}}));
  EXPECT_EQ(At(2479).after.BonusActive, 0);
  EXPECT_EQ(At(2479).after.BonusY, -15);
  EXPECT_EQ(At(2478).after.BonusY, 385);
}

// In phase 3 only the orange and the extra-life apple draw random numbers:
// one for each start and one for each landing.
TEST_F(WholeTimeline, Phase3DrawsRandomNumbersOnlyForTheBonuses) {
  for (int t = 2400; t <= 3350; ++t) {
    const TickRecord& r = At(t);
    int draws = 0;
    if (r.before.BonusActive == 0 && r.after.BonusActive == 1) ++draws;
    if (r.before.BonusActive == 1 && r.after.BonusActive == 0) ++draws;
    if (r.before.ExtraLifeActive == 0 && r.after.ExtraLifeActive == 1) ++draws;
    if (r.before.ExtraLifeActive == 1 && r.after.ExtraLifeActive == 0) ++draws;
    EXPECT_EQ(r.after.Seed, Draw(r.before.Seed, std::vector<int>(static_cast<std::size_t>(draws), 375)).seed_after)
        << t;
  }
}

}  // namespace
}  // namespace pakumo::stage_test
