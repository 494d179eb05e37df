// Pictures and sounds by their index in the lists, and the input bindings.
#pragma once

namespace pakumo {

enum PictureIndex : int {
  PicBackground = 0,
  PicPacken = 1,
  PicBar = 2,
  PicKudamono = 3,
  PicGet = 4,
  PicInochi = 5,
  PicEndintTitle = 6,
  PicSuuchi = 7,
  PicYourScore = 8,
  PicTitle = 9,
  PicPushZ = 10,
  PicWarning = 11,
  PicShutter = 12,
  PicPikori = 13,
  PicSachan = 14,
  PicBakuhatu = 15,
  PicWiv = 16,
  PicHart = 17,
  PicBg2 = 18,
  PictureCount = 19,
};

enum SoundIndex : int {
  SoundPowan = 0,
  SoundStart = 1,
  SoundWarning = 2,
  SoundShutter = 3,
  SoundTererin = 4,
  SoundFall = 5,
  SoundBorn = 6,
  SoundCount = 7,
};

}  // namespace pakumo
