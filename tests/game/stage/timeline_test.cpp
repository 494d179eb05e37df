#include "game/stage/timeline.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stage_fixture.h"

namespace pakumo::stage_test {
namespace {

// The generator from a few seeds, worked out by hand (seed = seed *
// 134775813 + 1 modulo 2^32; a draw out of n is seed * n / 2^32):
//   seed 0          -> 1 (draws 0 of 100) -> 134775814 (11 of 375)
//                   -> 3698175007 (322) -> 870078620 (75) -> 1172187917 (102)
//                   -> 2884733762 (251) -> 1368768587 (119)
//   seed 134775814  -> 3698175007 (86 of 100) -> 870078620 (75 of 375)

using TimelineTest = StageTest;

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
  RunTimeline(g);

  // seven draws: 0 of 100, then 11, 322, 75, 102, 251, 119 of 375
  EXPECT_EQ(s.Seed, 1368768587u);
  // the new fruit takes the highest free slot (49) at 11 + 5 and moves at once
  EXPECT_EQ(s.FruitActive[49], 1);
  EXPECT_EQ(s.FruitX[49], 16);
  EXPECT_EQ(s.FruitY[49], -10);
  // landings in slot order: 10 (322 + 5) before 50 (75 + 5)
  EXPECT_EQ(s.FruitX[10], 327);
  EXPECT_EQ(s.FruitX[50], 80);
  for (int i : {10, 50}) {
    EXPECT_EQ(s.FruitActive[i], 0) << i;
    EXPECT_EQ(s.FruitY[i], -15) << i;
  }
  EXPECT_EQ(s.FruitY[3], 305);
  // the orange starts at 102 + 5 and is drawn where it lands, then parked at
  // 251 + 5; the apple is drawn where it lands and parked at 119 + 5
  EXPECT_EQ(s.BonusX, 256);
  EXPECT_EQ(s.BonusY, -15);
  EXPECT_EQ(s.BonusActive, 0);
  EXPECT_EQ(s.ExtraLifeX, 124);
  EXPECT_EQ(s.ExtraLifeY, -15);
  EXPECT_THAT(rec.Draws(), ElementsAre(R"(["pic",3,0,77,305])", R"(["pic",3,0,327,-15])",
                                       R"(["pic",3,0,16,-10])", R"(["pic",3,0,80,-15])",
                                       R"(["pic",3,3,107,386])", R"(["pic",3,1,190,389])"));
}

TEST_F(TimelineTest, LandedRainFruitIsDrawnParked) {
  g.s.SceneTick = 500;
  g.s.Seed = 134775814;  // draws 86 of 100: nothing starts
  g.s.FruitActive[7] = 1;
  g.s.FruitY[7] = 385;
  RunTimeline(g);
  EXPECT_EQ(g.s.Seed, 870078620u);  // and 75 of 375 for the new x
  EXPECT_THAT(rec.Draws(), ElementsAre(R"(["pic",3,0,80,-15])"));
}

// A fruit starts when the draw out of 100 is below 10 + t / 50, before 1000,
// in the highest free slot at the next draw out of 375, plus 5.
TEST_F(TimelineTest, RainStartsOnlyBelowTheChanceAndBefore1000) {
  struct Case {
    const char* name;
    std::uint32_t seed;
    int t;
    bool all_in_flight;
    std::uint32_t seed_after;
    int x;  // of the new fruit in slot 50; 0 when none starts
  };
  const Case cases[] = {
      {"0 below 10 on the first frame", 0, 1, false, 134775814, 16},  // 0, then 11
      {"3 below 10", 1, 1, false, 3698175007, 327},                   // 3, then 322
      {"9 below 10", 3, 1, false, 2235038801, 200},                   // 9, then 195
      {"10 not below 10", 67, 1, false, 440044880, 0},                // 10
      {"10 below 11 at 50", 67, 50, false, 2659320465, 237},          // 10, then 232
      {"28 below 29 at 999", 9, 999, false, 2140597479, 191},         // 28, then 186
      {"29 not below 29 at 999", 73, 999, false, 1248699758, 0},      // 29
      {"86 too high", 134775814, 999, false, 3698175007, 0},          // 86
      {"no start from 1000", 0, 1000, false, 1, 0},                   // 0
      {"no start at 1119, still a draw", 0, 1119, false, 1, 0},       // 0
      {"no free slot", 0, 1, true, 1, 0},                             // 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOfStage(g.s);
    g.s.Seed = c.seed;
    g.s.SceneTick = static_cast<std::int16_t>(c.t);
    if (c.all_in_flight) {
      for (int i = 1; i <= FruitSlots; ++i) {
        g.s.FruitActive[i] = 1;
        g.s.FruitY[i] = 0;
      }
    }
    RunTimeline(g);
    EXPECT_EQ(g.s.Seed, c.seed_after);
    if (!c.all_in_flight) {
      EXPECT_EQ(g.s.FruitActive[50], c.x != 0 ? 1 : 0);
      if (c.x != 0) {
        EXPECT_EQ(g.s.FruitX[50], c.x);
      }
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
  RunTimeline(g);
  for (int i = 1; i <= FruitSlots; ++i) EXPECT_EQ(s.FruitY[i], -15) << i;
  // slot 1 due at 90, each next slot 20 later, slot 50 at 1070
  EXPECT_EQ(s.ReleaseTick[1], 90);
  for (int i = 2; i <= FruitSlots; ++i) EXPECT_EQ(s.ReleaseTick[i] - s.ReleaseTick[i - 1], 20) << i;
  EXPECT_EQ(s.ReleaseTick[50], 1070);
  EXPECT_EQ(s.FruitActive[5], 1);
  EXPECT_EQ(s.FruitActive[1], 0);
  EXPECT_EQ(s.PhaseCursor, 1);
  EXPECT_EQ(s.ActorX, 370);
  EXPECT_EQ(s.ActorY, 20);
  // no fruit: slot 1 idle, 5 beyond the cursor; only pikori
  EXPECT_THAT(rec.Draws(), ElementsAre(R"(["pic",13,0,370,20])"));
}

TEST_F(TimelineTest, NewestFormationFruitFallsAgainOnceEaten) {
  GameState& s = g.s;
  for (int t = 1120; t <= 1135; ++t) {
    s.SceneTick = static_cast<std::int16_t>(t);
    RunTimeline(g);
  }
  ASSERT_EQ(s.FruitY[1], 27);  // released at 1130, then six falls of 7 from -15
  s.FruitActive[1] = 0;        // eaten
  s.FruitY[1] = -15;
  s.SceneTick = 1136;
  RunTimeline(g);
  EXPECT_EQ(s.FruitActive[1], 1);
  EXPECT_EQ(s.FruitX[1], 10);
  EXPECT_EQ(s.FruitY[1], -8);
}

TEST_F(TimelineTest, FormationLandingTakesTenOfCapacityDownTo50) {
  struct Case {
    int capacity, capacity_after;
  };
  for (const Case c : {Case{100, 90}, Case{55, 50}, Case{50, 50}}) {
    SCOPED_TRACE(c.capacity);
    StartOfStage(g.s);
    g.s.SceneTick = 1120;
    RunTimeline(g);
    g.s.SceneTick = 1125;
    g.s.FruitActive[1] = 1;
    g.s.FruitY[1] = 380;
    g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
    RunTimeline(g);
    EXPECT_EQ(g.s.StaminaMax, c.capacity_after);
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
    SCOPED_TRACE(c.distance);
    SetUpHoming(100, 100);
    g.s.PlayerX = static_cast<std::int16_t>(100 + c.distance);
    RunTimeline(g);
    EXPECT_EQ(g.s.FruitX[1], 100 + c.step);
    EXPECT_EQ(g.s.FruitY[1], 107);
  }
}

TEST_F(HomingTest, LandingTakesCapacityOrALife) {
  struct Case {
    int capacity, lives, capacity_after, lives_after;
  };
  for (const Case c :
       {Case{100, 3, 70, 3}, Case{80, 3, 50, 3}, Case{79, 3, 200, 2}, Case{79, 0, 200, -1}}) {
    SCOPED_TRACE(c.capacity);
    SetUpHoming(100, 380);
    g.s.PlayerX = 100;
    g.s.StaminaMax = static_cast<std::int16_t>(c.capacity);
    g.s.Lives = static_cast<std::int8_t>(c.lives);
    const std::uint32_t seed = g.s.Seed;
    RunTimeline(g);
    EXPECT_EQ(g.s.StaminaMax, c.capacity_after);
    EXPECT_EQ(g.s.Lives, c.lives_after);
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
  RunTimeline(g);
  // let go at 10, 40, 70, ... 310, each then steered a whole twentieth of its
  // way to x 10, rounded toward zero: 40 -> 40 - 1 (30 / 20), 100 -> 100 - 4
  const int x_after[] = {10, 39, 67, 96, 124, 153, 181, 210, 238, 267, 295};
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.s.FruitActive[i], 1);
    EXPECT_EQ(g.s.FruitX[i], x_after[i - 1]);
    EXPECT_EQ(g.s.FruitY[i], i == 4 ? 207 : -8);
  }
  EXPECT_EQ(g.s.FruitActive[12], 0);
}

TEST_F(TimelineTest, FormationFruitLeftInUpperSlotsStandsStillInPhase3) {
  g.s.SceneTick = 2450;
  g.s.ActorX = 25;
  g.s.FruitActive[30] = 1;
  g.s.FruitY[30] = 100;
  g.s.FruitX[30] = 50;
  RunTimeline(g);
  EXPECT_EQ(g.s.FruitY[30], 100);
  EXPECT_EQ(g.s.FruitActive[30], 1);
  EXPECT_THAT(rec.Pics(PicFruit), ElementsAre());
}

// In phase 3 only the orange and the extra-life apple draw random numbers:
// one for each start and one for each landing. With the seed set to 0 before
// every tick, a tick with one draw leaves 1 and a tick without leaves 0.
TEST(Phase3Draws, OnlyTheBonusesDrawRandomNumbers) {
  Game g;
  StartOfStage(g.s);
  g.s.PlayerX = 180;
  std::vector<int> ticks_with_a_draw;
  for (int t = 1; t <= 3350; ++t) {
    g.s.SceneTick = static_cast<std::int16_t>(t);
    if (t >= 2400) g.s.Seed = 0;
    RunTimeline(g);
    if (t < 2400) continue;
    if (g.s.Seed == 1) {
      ticks_with_a_draw.push_back(t);
    } else {
      EXPECT_EQ(g.s.Seed, 0u) << t;
    }
  }
  // Both fall 5 a tick from -15 and land on their 81st tick. The orange of
  // 2399 lands at 2479; oranges start at 2499, 2599, ... 3099 and land at
  // 2579, 2679, ... 3179. Apples start at 2400, 2700, 2800, 2900 and 3000 and
  // land at 2480, 2780, 2880, 2980 and 3080. No two on one tick.
  EXPECT_EQ(ticks_with_a_draw,
            (std::vector<int>{2400, 2479, 2480, 2499, 2579, 2599, 2679, 2699, 2700,
                              2779, 2780, 2799, 2800, 2879, 2880, 2899, 2900, 2979,
                              2980, 2999, 3000, 3079, 3080, 3099, 3179}));
}

// ---- the whole script, run once with the creature standing at x 180 ----

struct TickRecord {
  GameState before;
  GameState after;
  std::vector<std::string> draws;
  std::vector<std::string> sounds;
};

class WholeTimeline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ticks_ = new std::map<int, TickRecord>();
    const auto game = std::make_unique<Game>(PlaceholderPictures());
    Recorder recorder(*game);
    StartOfStage(game->s);
    game->s.PlayerX = 180;
    for (int t = 1; t <= 3350; ++t) {
      game->s.SceneTick = static_cast<std::int16_t>(t);
      TickRecord record;
      record.before = game->s;
      recorder.Clear();
      RunTimeline(*game);
      record.after = game->s;
      record.draws = recorder.Draws();
      record.sounds = recorder.Sounds();
      (*ticks_)[t] = std::move(record);
    }
  }
  static void TearDownTestSuite() {
    delete ticks_;
    ticks_ = nullptr;
  }

  static const TickRecord& At(int t) { return ticks_->at(t); }
  static std::vector<std::string> Starting(const std::vector<std::string>& draws,
                                           std::string_view head) {
    std::vector<std::string> out;
    for (const std::string& d : draws)
      if (d.starts_with(head)) out.push_back(d);
    return out;
  }
  static std::vector<std::string> PicsAt(int t, int picture) {
    return Starting(At(t).draws, "[\"pic\"," + std::to_string(picture) + ",");
  }
  static std::vector<std::string> WavesAt(int t) { return Starting(At(t).draws, "[\"wave\","); }

  static std::map<int, TickRecord>* ticks_;
};
std::map<int, TickRecord>* WholeTimeline::ticks_ = nullptr;

TEST_F(WholeTimeline, FormationReleasesOneSlotEveryTwentyTicksAtItsPlace) {
  // six sweeps across the field, each with more stops, then the middle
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
  // slot 1 at 1130, each next slot 20 ticks later
  for (int i = 1; i <= FruitSlots; ++i) {
    SCOPED_TRACE(i);
    const int release = 1130 + 20 * (i - 1);
    EXPECT_EQ(At(release - 1).after.FruitActive[i], 0);
    EXPECT_EQ(At(release).after.FruitActive[i], 1);
    EXPECT_EQ(At(release).after.FruitX[i], formation[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(At(release).after.FruitY[i], -8);
    EXPECT_EQ(At(release).after.PhaseCursor, i);
  }
  EXPECT_EQ(At(1130).after.FruitX[1], 10);
  EXPECT_EQ(At(1390).after.FruitX[14], 190);
  EXPECT_EQ(At(2110).after.FruitX[50], 190);
}

TEST_F(WholeTimeline, LastFormationSlotKeepsFallingAgainUntilPhase3) {
  std::vector<int> landings;
  for (int t = 2110; t <= 2399; ++t) {
    if (At(t).before.FruitActive[50] == 1 && At(t).after.FruitActive[50] == 0)
      landings.push_back(t);
  }
  EXPECT_EQ(landings, (std::vector<int>{2167, 2225, 2283, 2341, 2399}));
  EXPECT_EQ(At(2399).after.FruitY[50], -15);
  // an earlier slot that landed after the next release stays parked
  EXPECT_EQ(At(1187).after.FruitActive[1], 0);
  for (int t = 1188; t <= 2399; ++t) ASSERT_EQ(At(t).after.FruitActive[1], 0) << t;
}

TEST_F(WholeTimeline, PikoriSweepsBlinksAndRipplesAway) {
  EXPECT_THAT(PicsAt(1120, PicPikori), ElementsAre(R"(["pic",13,0,370,20])"));
  EXPECT_THAT(PicsAt(1121, PicPikori), ElementsAre(R"(["pic",13,0,360,20])"));
  EXPECT_THAT(PicsAt(1159, PicPikori), ElementsAre(R"(["pic",13,0,-20,20])"));
  EXPECT_THAT(PicsAt(1160, PicPikori), ElementsAre(R"(["pic",13,0,370,20])"));
  for (int t : {2200, 2201, 2204, 2297}) EXPECT_EQ(PicsAt(t, PicPikori).size(), 1u) << t;
  for (int t : {2202, 2203, 2298, 2299}) EXPECT_THAT(PicsAt(t, PicPikori), ElementsAre()) << t;
  // from 2300 a ripple at 180, 20 of 60 x 30, wavelength 20, whose amplitude
  // grows by 2 and phase by 1 a tick, for 31 ticks
  for (int t = 2300; t <= 2330; ++t) {
    SCOPED_TRACE(t);
    EXPECT_THAT(PicsAt(t, PicPikori), ElementsAre());
    const std::vector<std::string> waves = WavesAt(t);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_TRUE(waves[0].starts_with(R"(["wave",13,0,180,20,60,30,)")) << waves[0];
  }
  EXPECT_THAT(WavesAt(2300), ElementsAre(R"(["wave",13,0,180,20,60,30,2,20,1])"));
  EXPECT_THAT(WavesAt(2301), ElementsAre(R"(["wave",13,0,180,20,60,30,4,20,2])"));
  EXPECT_THAT(WavesAt(2315), ElementsAre(R"(["wave",13,0,180,20,60,30,32,20,16])"));
  EXPECT_THAT(WavesAt(2330), ElementsAre(R"(["wave",13,0,180,20,60,30,62,20,31])"));
  for (int t : {2299, 2331, 2399}) EXPECT_THAT(WavesAt(t), ElementsAre()) << t;
  EXPECT_THAT(PicsAt(2331, PicPikori), ElementsAre());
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
    EXPECT_EQ(drop_ticks[j], 2406 + 12 * static_cast<int>(j)) << j;
  }
  EXPECT_EQ(drop_x.front(), 140);
  EXPECT_EQ(drop_x.back(), 200);
  EXPECT_EQ(drop_ticks.back(), 2994);
  // the first drop steers toward x 180 on its first move: (180 - 140) / 20
  EXPECT_EQ(At(2406).after.FruitX[20], 142);
  EXPECT_THAT(PicsAt(2400, PicSachan), ElementsAre(R"(["pic",14,0,165,20])"));
}

TEST_F(WholeTimeline, SachanBlinksThenStandsInTheExplosions) {
  // shown on two ticks, hidden on two, from 3000
  for (int t = 3000; t <= 3199; ++t) {
    SCOPED_TRACE(t);
    if ((t - 3000) % 4 < 2) {
      EXPECT_THAT(PicsAt(t, PicSachan), ElementsAre(R"(["pic",14,0,170,20])"));
    } else {
      EXPECT_THAT(PicsAt(t, PicSachan), ElementsAre());
    }
  }
  for (int t = 3200; t <= 3230; ++t) {
    EXPECT_THAT(PicsAt(t, PicSachan), ElementsAre(R"(["pic",14,0,180,30])")) << t;
  }
  EXPECT_THAT(PicsAt(3231, PicSachan), ElementsAre());
  // from 3000 on it is drawn before the fruit
  ASSERT_FALSE(At(3100).draws.empty());
  EXPECT_EQ(At(3100).draws.front(), R"(["pic",14,0,170,20])");
}

// Six explosions of eight frames each, at (160, 20) from 3200, (200, 30)
// from 3205, (190, 40) from 3209, (170, 50) from 3213, (210, 10) from 3217
// and (180, 30) from 3223, each born with the explosion sound.
TEST_F(WholeTimeline, SixExplosionsAndSixBorns) {
  const std::map<int, std::vector<std::string>> shown = {
      {3199, {}},
      {3200, {R"(["pic",15,0,160,20])"}},
      {3204, {R"(["pic",15,4,160,20])"}},
      {3205, {R"(["pic",15,5,160,20])", R"(["pic",15,0,200,30])"}},
      {3207, {R"(["pic",15,7,160,20])", R"(["pic",15,2,200,30])"}},
      {3208, {R"(["pic",15,3,200,30])"}},
      {3209, {R"(["pic",15,4,200,30])", R"(["pic",15,0,190,40])"}},
      {3213, {R"(["pic",15,4,190,40])", R"(["pic",15,0,170,50])"}},
      {3216, {R"(["pic",15,7,190,40])", R"(["pic",15,3,170,50])"}},
      {3217, {R"(["pic",15,4,170,50])", R"(["pic",15,0,210,10])"}},
      {3223, {R"(["pic",15,6,210,10])", R"(["pic",15,0,180,30])"}},
      {3225, {R"(["pic",15,2,180,30])"}},
      {3230, {R"(["pic",15,7,180,30])"}},
      {3231, {}},
  };
  for (const auto& [t, pics] : shown) EXPECT_EQ(PicsAt(t, PicExplosion), pics) << t;

  int frames = 0;
  std::vector<int> born_ticks;
  for (int t = 1; t <= 3350; ++t) {
    const int here = static_cast<int>(PicsAt(t, PicExplosion).size());
    if (here > 0) {
      EXPECT_TRUE(t >= 3200 && t <= 3230) << t;
    }
    frames += here;
    for (const std::string& sound : At(t).sounds) {
      EXPECT_EQ(sound, std::to_string(SoundExplosion)) << t;
      born_ticks.push_back(t);
    }
  }
  EXPECT_EQ(frames, 48);
  EXPECT_EQ(born_ticks, (std::vector<int>{3200, 3205, 3209, 3213, 3217, 3223}));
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
  EXPECT_THAT(Starting(At(2479).draws, R"(["pic",3,3,)"),
              ElementsAre(PicCall(PicFruit, 3, At(2478).after.BonusX, 390)));
  EXPECT_EQ(At(2479).after.BonusActive, 0);
  EXPECT_EQ(At(2479).after.BonusY, -15);
  EXPECT_EQ(At(2478).after.BonusY, 385);
}

}  // namespace
}  // namespace pakumo::stage_test
