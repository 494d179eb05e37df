#include "app/session.h"

#include <cstdio>
#include <string>

#include "app/file_errors.h"
#include "app/score_file.h"
#include "engine/files.h"
#include "engine/text_escape.h"
#include "game/audio/audio.h"
#include "game/stage/frame_rate_text.h"
#include "game/tick.h"

namespace pakumo {

Session::Session(Port& port, ImageList pictures, const FrameTimer& timer, CallLog* log)
    : port_(port), log_(log), game_(std::move(pictures), &timer), tunes_(port, log) {
  game_.surface.set_log(log);
}

void Session::Start() {
  GameState& s = game_.s;
  s.ShowFps = RegularFileExists(InFolder(FpsSwitchFileName)) ? 1 : 0;
  ApplyStartValues(s);
  const ScreenSize screen = port_.Screen();
  port_.PlaceWindow(Div(screen.width - 400, 2), Div(screen.height - 420, 2));
  // A player who started the game from a bare folder is told how to start
  // it with its folder prepared, before the error box that follows.
  const std::string hint = MissingDataFolderHint(folder_.empty() ? CurrentDirectory() : folder_);
  if (!hint.empty()) std::fprintf(stderr, "pakumo: %s\n", hint.c_str());
  const std::string score_path = InFolder(ScoreFileName);
  const ScoreRead read = ReadScoreFile(score_path);
  s.HighScore = read.value;
  if (read.error != 0) {
    // Start-up ends here: the title stays the platform's and the cursor shows.
    port_.ShowError(FileErrorMessage(read.error, score_path, read.reason));
    return;
  }
  port_.SetTitle(Caption);
  port_.HideCursor();
}

void Session::Escape() {
  if (!closed_) Close();
}

void Session::Close() {
  closed_ = true;
  port_.HideWindow();
  if (game_.s.ShowFps != 0) {
    const std::string switch_path = InFolder(FpsSwitchFileName);
    const FileResult deleted = DeleteFile(switch_path);
    // Reported, but the best score is still written: a diagnostic switch
    // must never cost the player their score.
    if (deleted.error != 0)
      port_.ShowError(FileErrorMessage(deleted.error, switch_path, deleted.reason));
  }
  SaveScore();
}

void Session::SaveScore() {
  if (!keeps_score_) return;
  const std::string score_path = InFolder(ScoreFileName);
  // What the file held instead of a score may be worth mending by hand: the
  // save keeps it first, or leaves the file alone when it can't.
  const ScoreSave written = WriteScoreFile(score_path, game_.s.HighScore);
  if (!written.kept_as.empty())
    std::fprintf(stderr,
                 "pakumo: the unreadable score file is kept as %s before the best score is saved\n",
                 PrintablePath(written.kept_as).c_str());
  if (written.error != 0)
    port_.ShowError(FileErrorMessage(written.error, score_path, written.reason));
}

std::string Session::InFolder(std::string_view name) const {
  return folder_.empty() ? InCurrentDirectory(name) : folder_ + "/" + std::string(name);
}

void Session::Tick(InputStates input) {
  game_.input = input;
  RunTick(game_);
  PlayRequests();
}

void Session::TuneEnded() {
  pakumo::TuneEnded(game_);
  PlayRequests();
}

void Session::PlayRequests() {
  for (const int sound : game_.audio.sounds) {
    if (log_ != nullptr) log_->Sound(sound);
    port_.PlaySound(sound);
  }
  for (const TuneRequest& request : game_.audio.tunes) tunes_.Carry(request);
  game_.audio.Clear();
}

}  // namespace pakumo
