/*
 * Turns the command line into an Options value or one line of error text, and makes the file names
 * in it absolute. ParseOptions walks the arguments once and stops at the first bad one; what one
 * option needs of another is judged only after the walk, so their order doesn't matter.
 * ResolvePaths is a separate step on the parsed options, with the folder given by its caller.
 */
#include "app/options.h"

namespace pakumo {

// The literals join into one string. It isn't derived from the parser, so a new option needs both
// a branch in ParseOptions and a line here.
const char* const HelpText =
    "Usage: pakumo [OPTION]...\n"
    "Catch the falling fruit: Z opens the mouth, X dashes, Up jumps, arrows walk, Esc quits.\n"
    "P or Pause pauses, M turns the sound off and on, - and = turn it down and up.\n"
    "F11 or Alt+Enter switches full-screen, F12 saves a screenshot in the game's folder.\n"
    "Installed, the launcher runs the game in ~/.local/share/pakumo, and headless\n"
    "replays in a scratch folder it removes afterwards; file names given here are\n"
    "taken in the folder the command runs in.\n"
    "\n"
    "  --fullscreen          show the game full-screen (the default)\n"
    "  --window              show the game in a window\n"
    "  --scale N             window scale factor, 1 to 8, or 0 for the largest that\n"
    "                        fits (with --window)\n"
    "  --scaling fill|whole  fill the screen or window with the picture, kept sharp\n"
    "                        (the default), or enlarge it by whole multiples only\n"
    "  --nosound             play no sound at all\n"
    "  --nomusic             play no tunes (the sound effects still play)\n"
    "  --nosfx               play no sound effects (the tunes still play)\n"
    "  --record FILE         record the input of every tick to a replay file\n"
    "  --replay FILE         watch a replay file in real time (the best score is kept\n"
    "                        as it was), or run it with --headless\n"
    "  --headless            run without window, sound or input devices (needs --replay)\n"
    "  --trace FILE          headless: write a JSON Lines trace of every tick\n"
    "  --frames DIR          headless: write each tick's picture as DIR/tick-NNNNNN.png\n"
    "  --frame-ticks LIST    headless: only these ticks' pictures, e.g. 1,70,100-120\n"
    "  --data-dir DIR        the game's folder: the score, tunes and screenshots\n"
    "                        (the current directory unless given; the launcher gives it)\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the current one and moves i past it, so the loop doesn't read it
    // again as an option. An empty argument is refused too, which lets an empty string in Options
    // mean that the option wasn't given. A single dash passes: "--record -x" names the file "-x".
    auto value = [&](std::string& into) {
      // "--record --window" is a forgotten file name, not a file called "--window".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        result.error = "option " + arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--window" || arg == "--fullscreen") {
      const bool fullscreen = arg == "--fullscreen";
      // The optional tells unset from false, so repeating the same option is accepted and only a
      // real contradiction fails.
      if (o.fullscreen && *o.fullscreen != fullscreen) {
        result.error = "--window and --fullscreen can't be used together";
        return result;
      }
      o.fullscreen = fullscreen;
    } else if (arg == "--nosound") {
      o.no_sound = true;
    } else if (arg == "--nomusic") {
      o.no_music = true;
    } else if (arg == "--nosfx") {
      o.no_sfx = true;
    } else if (arg == "--scale") {
      std::string text;
      if (!value(text)) return result;
      // 0 as in the settings file: the largest that fits.
      if (text.size() != 1 || text[0] < '0' || text[0] > '8') {
        result.error = "option --scale needs a whole number from 0 to 8, not \"" + text + "\"";
        return result;
      }
      // Only one character from '0' to '8' gets here, so the subtraction gives the number: "3"
      // becomes 3, while "9", "10" and "03" were refused above. Given twice, the last scale wins.
      o.scale = text[0] - '0';
    } else if (arg == "--scaling") {
      std::string text;
      if (!value(text)) return result;
      if (text != "fill" && text != "whole") {
        result.error = "option --scaling needs fill or whole, not \"" + text + "\"";
        return result;
      }
      o.scaling = text == "fill" ? Scaling::Fill : Scaling::Whole;
    } else if (arg == "--replay") {
      if (!value(o.replay)) return result;
    } else if (arg == "--record") {
      if (!value(o.record)) return result;
    } else if (arg == "--trace") {
      if (!value(o.trace)) return result;
    } else if (arg == "--frames") {
      if (!value(o.frames)) return result;
    } else if (arg == "--frame-ticks") {
      if (!value(o.frame_ticks)) return result;
    } else if (arg == "--data-dir") {
      if (!value(o.data_dir)) return result;
    } else {
      result.error = "unknown option \"" + arg + "\" (try --help)";
      return result;
    }
  }
  // Help and version skip the checks below, so "--help --headless" is accepted, though a bad
  // argument anywhere on the line has already failed.
  if (o.help || o.version) return result;
  // The first rule broken gives the message: "--frame-ticks 5" alone is told about --headless, and
  // about --frames only once --headless and --replay are there.
  if (o.headless && o.replay.empty()) {
    result.error = "--headless needs --replay FILE";
  } else if (!o.headless && (!o.trace.empty() || !o.frames.empty() || !o.frame_ticks.empty())) {
    result.error = "--trace, --frames and --frame-ticks need --headless";
  } else if (!o.frame_ticks.empty() && o.frames.empty()) {
    result.error = "--frame-ticks needs --frames DIR";
  } else if (o.headless && !o.record.empty()) {
    result.error = "--record can't be used with --headless";
  }
  return result;
}

void ResolvePaths(Options& options, const std::string& folder) {
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  // Unset paths stay empty, since a base in front would make them look given. With "/home/player",
  // "run" becomes "/home/player/run" and "/tmp/run" stays. data_dir isn't resolved here and keeps
  // the text as typed.
  for (std::string* path : {&options.replay, &options.record, &options.trace, &options.frames})
    if (!path->empty() && path->front() != '/') *path = base + *path;
}

}  // namespace pakumo
