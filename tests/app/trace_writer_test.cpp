// The trace's line for one tick: the input, the seed, every state field at
// its own width and signedness, and the tick's calls as the call log wrote
// them down.
#include "app/trace_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/call_log.h"
#include "engine/colour.h"
#include "game/core/game_state.h"
#include "support/scratch.h"

namespace pakumo {
namespace {

namespace fs = std::filesystem;

// n zeros, comma-separated, for the slot arrays left empty.
std::string Zeros(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += i == 0 ? "0" : ",0";
  return out;
}

// A state with a value at each edge of the field types, and a tick's calls.
GameState Edges() {
  GameState s;
  s.PlayerY = -40;
  s.Exhausted = 255;
  s.FruitX[1] = -5;
  s.FruitX[50] = 7;
  s.Lives = -1;
  s.Scene = SceneEnding;
  s.Transition = TransitionIris;
  s.StuckDX[1] = -2147483647 - 1;
  s.StuckDX[4] = 2147483647;
  s.ScoreDigits.assign("12345");
  s.ShowFps = 1;
  s.Seed = 4294967295u;
  return s;
}

void LogATick(CallLog& log) {
  log.Fill(colours::White);
  log.Pic(3, 0, 10, 20);
  log.Sound(4);
  log.Sound(4);
  log.Music(MusicOp::Open, "pakumo_game.mid");
  log.Music(MusicOp::Notify, {}, true);
}

TEST(TraceWriter, OneLineHoldsTheTickTheStateAndTheCallsInTraceOrder) {
  TraceWriter writer(nullptr);
  CallLog log;
  LogATick(log);
  ASSERT_TRUE(writer.WriteTick(7, 3, Edges(), log));
  std::string expected;
  for (const std::string& piece : {
           std::string("{\"tick\":7,\"input\":3,\"seed\":4294967295,\"state\":{"),
           std::string("\"PlayerX\":0,\"PlayerY\":-40,\"PlayerPattern\":0,\"Jumping\":0,"),
           std::string("\"FacingLeft\":0,\"Stamina\":0,\"StaminaMax\":0,\"SceneTick\":0,"),
           std::string("\"PhaseCursor\":0,\"JumpSpeed\":0,\"Exhausted\":255,"),
           "\"FruitX\":[-5," + Zeros(48) + ",7],",
           "\"FruitY\":[" + Zeros(50) + "],",
           "\"ReleaseTick\":[" + Zeros(50) + "],",
           "\"FruitActive\":[" + Zeros(50) + "],",
           std::string("\"BonusX\":0,\"BonusY\":0,\"ExtraLifeX\":0,\"ExtraLifeY\":0,"),
           std::string("\"ActorX\":0,\"ActorY\":0,\"EatenCount\":0,\"BonusActive\":0,"),
           std::string("\"ExtraLifeActive\":0,\"Lives\":-1,\"TransitionTick\":0,"),
           std::string("\"ShutterStep\":0,\"Scene\":9,\"Transition\":2,\"StuckCount\":0,"),
           std::string("\"Score\":0,\"HighScore\":0,\"ScoreDigits\":\"12345\","),
           std::string("\"HighScoreDigits\":\"\",\"StuckDX\":[-2147483648,0,0,2147483647],"),
           std::string("\"StuckDY\":[0,0,0,0],\"StuckAge\":[0,0,0,0],"),
           std::string("\"StuckActive\":[0,0,0,0],\"ShowFps\":1},"),
           std::string("\"draw\":[[\"fill\",255,255,255],[\"pic\",3,0,10,20]],"),
           std::string("\"sound\":[4,4],"),
           std::string("\"music\":[[\"open\",\"pakumo_game.mid\"],[\"notify\",true]]}"),
       })
    expected += piece;
  EXPECT_EQ(writer.last_line(), expected);
}

TEST(TraceWriter, EmptiesTheLogForTheNextTick) {
  TraceWriter writer(nullptr);
  CallLog log;
  LogATick(log);
  ASSERT_TRUE(writer.WriteTick(1, 0, GameState{}, log));
  EXPECT_EQ(log.draw(), "");
  EXPECT_EQ(log.sound(), "");
  EXPECT_EQ(log.music(), "");
  ASSERT_TRUE(writer.WriteTick(2, 0, GameState{}, log));
  const std::string& line = writer.last_line();
  EXPECT_EQ(line.substr(line.find(",\"draw\":")), ",\"draw\":[],\"sound\":[],\"music\":[]}");
}

TEST(TraceWriter, WritesEachLineWithItsNewlineAndClosesTheFile) {
  const testing::ScratchFolder scratch("pakumo-trace");
  const fs::path path = scratch.path() / "trace.jsonl";
  std::string first, second;
  {
    TraceWriter writer(std::fopen(path.c_str(), "wb"));
    CallLog log;
    LogATick(log);
    ASSERT_TRUE(writer.WriteTick(0, 0, GameState{}, log));
    first = writer.last_line();
    ASSERT_TRUE(writer.WriteTick(1, 8, Edges(), log));
    second = writer.last_line();
  }  // the writer closes the file: everything is on disk now
  EXPECT_EQ(testing::ReadAll(path), first + "\n" + second + "\n");
}

TEST(TraceWriter, AFailedWriteIsToldAndStaysFailed) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  TraceWriter writer(full);
  CallLog log;
  // Each line is over a thousand bytes: the file's buffer fills within a
  // few ticks, and from then on every write is refused.
  long failed_at = -1;
  for (long tick = 0; tick < 20 && failed_at < 0; ++tick)
    if (!writer.WriteTick(tick, 0, GameState{}, log)) failed_at = tick;
  ASSERT_GE(failed_at, 0) << "twenty lines written to a full disk";
  EXPECT_FALSE(writer.WriteTick(failed_at + 1, 0, GameState{}, log));
}

}  // namespace
}  // namespace pakumo
