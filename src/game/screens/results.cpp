// The results screen: heading, score and best score on the lime background
// the shutter left behind.
#include "game/screens/results.h"

#include "game/core/catalogue.h"

namespace pakumo {
namespace {

constexpr int ScoreRowY = 150;
constexpr int HighScoreRowY = 280;
constexpr int NotADigit = 11;  // outside the digits' ten patterns: a blank place

int HeadingPattern(const GameState& s) {
  return s.Scene == SceneGameOver || s.Scene == SceneGameOverResults ? 1 : 0;
}

// A label and the digits right-aligned so the last one sits at x 350.
void DrawNumberRow(Game& g, const ShortString& text, int label, int y) {
  g.Draw(PicScoreLabels, label, 30, y);
  const int length = text.length;
  for (int j = 1; j <= length; ++j) {
    const char c = text.chars[static_cast<std::size_t>(j - 1)];
    const int glyph = c >= '0' && c <= '9' ? c - '0' : NotADigit;
    g.Draw(PicDigits, glyph, 350 - 20 * length + 20 * j, y);
  }
}

void DrawHighScoreRow(Game& g) { DrawNumberRow(g, g.s.HighScoreDigits, 1, HighScoreRowY); }

}  // namespace

void WriteScoreDigits(GameState& s) { DecimalText(s.Score, s.ScoreDigits); }

void DrawResultsBackdrop(Game& g) {
  g.Draw(PicResultHeadings, HeadingPattern(g.s), 94, 50);
  DrawNumberRow(g, g.s.ScoreDigits, 0, ScoreRowY);
}

// No fill: the shutter's last step left the lime background, heading and
// score row, and this draws them again with the best score below.
void RunResults(Game& g) {
  GameState& s = g.s;
  Add(s.SceneTick, 1);
  WriteScoreDigits(s);
  DecimalText(s.HighScore, s.HighScoreDigits);
  DrawResultsBackdrop(g);
  DrawHighScoreRow(g);
}

}  // namespace pakumo
