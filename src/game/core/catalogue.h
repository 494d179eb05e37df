// Pictures and sounds by their index in the lists, and the two tunes.
#pragma once

#include <string_view>

namespace pakumo {

enum PictureIndex : int {
  PicBackground = 0,
  PicPacken = 1,
  PicStaminaBar = 2,
  PicFruit = 3,
  PicGetSign = 4,
  PicLives = 5,
  PicResultHeadings = 6,
  PicDigits = 7,
  PicScoreLabels = 8,
  PicTitle = 9,
  PicPrompt = 10,
  PicWarning = 11,
  PicShutter = 12,
  PicPikori = 13,
  PicSachan = 14,
  PicExplosion = 15,
  PicWiv = 16,
  PicHeart = 17,
  PicTallBackground = 18,
  PictureCount = 19,
};

// packen's eight patterns: four poses facing right, then the same four
// mirrored. Walking cycles through the first three, mouth ever wider (0, 1, 2,
// 1); the fourth holds the mouth up to eat.
inline constexpr int PackenMouthNarrow = 0;
inline constexpr int PackenMouthMiddle = 1;
inline constexpr int PackenMouthWide = 2;
inline constexpr int PackenMouthUp = 3;
inline constexpr int PackenFacingLeft = 4;  // added to a pose facing right

enum SoundIndex : int {
  SoundEat = 0,
  SoundStart = 1,
  SoundWarning = 2,
  SoundShutter = 3,
  SoundHighScore = 4,
  SoundFall = 5,
  SoundExplosion = 6,
  SoundCount = 7,
};

// The two tunes, files looked up in the current directory at run time.
inline constexpr std::string_view TitleTuneFile = "pakumo_title.mid";
inline constexpr std::string_view GameTuneFile = "pakumo_game.mid";

}  // namespace pakumo
