// The game's pictures and sounds: what each item of the lists must be (size,
// cutting into patterns, key colour / wave format), and the loaders that turn
// the copies built into the program into the image list and wave data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/catalogue.h"
#include "engine/colour.h"
#include "engine/image_list.h"

namespace pakumo {

struct PictureSpec {
  int index;
  std::string_view name;  // the item's label in the list
  std::string_view file;  // file name under assets/pictures/
  int width;
  int height;
  int pattern_width;
  int pattern_height;
  std::optional<Rgb> key;  // none: every pixel is drawn

  int PatternCount() const { return (width / pattern_width) * (height / pattern_height); }
};

struct SoundSpec {
  int index;
  std::string_view name;
  std::string_view file;  // file name under assets/sounds/
  int rate;               // samples per second
  int bits;               // 8 (unsigned, centred at 128) or 16 (signed)
  int samples;            // mono samples in the data chunk
};

inline constexpr std::array<PictureSpec, PictureCount> kPictureSpecs{{
    {PicBackground, "background", "00_background.png", 400, 400, 400, 400, std::nullopt},
    {PicPacken, "packen", "01_packen.png", 160, 80, 40, 40, colours::White},
    {PicBar, "bar", "02_bar.png", 3, 40, 1, 40, colours::White},
    {PicKudamono, "kudamono", "03_kudamono.png", 90, 15, 15, 15, colours::White},
    {PicGet, "get", "04_get.png", 100, 50, 100, 50, colours::Black},
    {PicInochi, "inochi", "05_inochi.png", 40, 20, 20, 20, colours::White},
    {PicEndintTitle, "endinttitle", "06_endinttitle.png", 213, 60, 213, 30, colours::Lime},
    {PicSuuchi, "suuchi", "07_suuchi.png", 200, 20, 20, 20, colours::Black},
    {PicYourScore, "yourscore:", "08_yourscore.png", 120, 40, 120, 20, colours::Black},
    {PicTitle, "title", "09_title.png", 400, 100, 400, 100, colours::Lime},
    {PicPushZ, "push the z key !", "10_push_the_z_key.png", 400, 50, 400, 50, colours::Lime},
    {PicWarning, "warning", "11_warning.png", 120, 40, 120, 40, colours::White},
    {PicShutter, "shutter", "12_shutter.png", 400, 440, 400, 440, std::nullopt},
    {PicPikori, "pikori", "13_pikori.png", 60, 30, 60, 30, colours::White},
    {PicSachan, "sachan", "14_sachan.png", 60, 80, 60, 80, colours::Lime},
    {PicBakuhatu, "bakuhatu", "15_bakuhatu.png", 160, 80, 40, 40, colours::Black},
    {PicWiv, "wiv", "16_wiv.png", 40, 40, 40, 40, colours::White},
    {PicHart, "hart", "17_hart.png", 25, 24, 25, 24, colours::White},
    {PicBg2, "bg2", "18_bg2.png", 400, 600, 400, 600, colours::Sky},
}};

inline constexpr std::array<SoundSpec, SoundCount> kSoundSpecs{{
    {SoundPowan, "powan", "0_powan.wav", 22050, 16, 1102},
    {SoundStart, "start", "1_start.wav", 22050, 8, 44171},
    {SoundWarning, "warning", "2_warning.wav", 22050, 8, 3819},
    {SoundShutter, "shutter", "3_shutter.wav", 22050, 8, 37915},
    {SoundTererin, "tererin", "4_tererin.wav", 11025, 8, 12777},
    {SoundFall, "fall", "5_fall.wav", 22050, 8, 22050},
    {SoundBorn, "born", "6_born.wav", 22050, 8, 66335},
}};

// The two tunes, looked up in the current directory at run time.
inline constexpr std::string_view kTitleTuneFile = "pakumo_title.mid";
inline constexpr std::string_view kGameTuneFile = "pakumo_game.mid";

// The 19 pictures decoded from the copies built into the program, cut and
// keyed as above. A damaged copy gives one line on stderr and a picture of
// the right size that draws nothing (or black, for the pictures without key).
ImageList LoadPictureList();

// One picture decoded from PNG bytes to the given catalogue entry; nullopt (and `error`
// set) when the bytes do not decode to a picture of exactly that size.
std::optional<Picture> DecodePicture(const PictureSpec& item, std::span<const std::uint8_t> png,
                                     std::string* error);

// The built-in PNG file of a picture; empty for an index out of range.
std::span<const std::uint8_t> PictureFile(int index);

// The built-in RIFF WAVE file of a sound; empty for an index out of range.
std::span<const std::uint8_t> SoundFile(int index);

}  // namespace pakumo
