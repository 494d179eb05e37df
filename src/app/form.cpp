#include "app/form.h"

#include "game/audio/audio.h"
#include "app/score_file.h"

namespace pakumo {

TForm1::TForm1(const Components& components) : c_(components) {
  game_.surface = c_.draw;
  game_.list = c_.list;
  game_.wave = c_.wave;
  game_.player = c_.player;
  game_.timer = c_.timer;
}

void TForm1::FormCreate() {
  GameState& s = game_.s;
  s.ShowFps = RegularFileExists(std::string(FpsSwitchFileName)) ? 1 : 0;
  ApplyStartValues(s);
  c_.desktop->PlaceWindow(Div(c_.desktop->ScreenWidth() - 400, 2),
                          Div(c_.desktop->ScreenHeight() - 420, 2));
  const ScoreRead read = ReadScoreFile(InCurrentDirectory(ScoreFileName));
  s.HighScore = read.value;
  if (read.error != 0) {
    // Start-up ends here: the title stays the platform's and the cursor shows.
    c_.desktop->ShowErrorBox(FileErrorMessage(read.error));
    return;
  }
  c_.desktop->SetApplicationTitle(Caption);
  c_.desktop->HideCursor();
}

void TForm1::FormKeyDown(std::uint16_t& key) {
  if (key == 27 && !closed_) FormClose();
}

void TForm1::FormClose() {
  closed_ = true;
  c_.desktop->HideWindow();
  if (game_.s.ShowFps != 0) {
    const int error = DeleteFileAt(std::string(FpsSwitchFileName));
    // Reported, but the best score is still written: a diagnostic switch
    // must never cost the player their score.
    if (error != 0) c_.desktop->ShowErrorBox(FileErrorMessage(error));
  }
  const int error = WriteScoreFile(InCurrentDirectory(ScoreFileName), game_.s.HighScore);
  if (error != 0) c_.desktop->ShowErrorBox(FileErrorMessage(error));
}

void TForm1::TimerTimer() {
  game_.input = c_.input->Read();
  pakumo::TimerTimer(game_);
  c_.desktop->Present(*c_.draw);
}

void TForm1::PlayerNotify() { pakumo::PlayerNotify(game_); }

}  // namespace pakumo
