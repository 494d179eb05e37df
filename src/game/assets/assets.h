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
#include <vector>

#include "engine/colour.h"
#include "engine/image_list.h"
#include "game/core/catalogue.h"

namespace pakumo {

struct PictureEntry {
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

struct SoundEntry {
  int index;
  std::string_view name;
  std::string_view file;  // file name under assets/sounds/
  int rate;               // samples per second
  int bits;               // 8 (unsigned, centred at 128) or 16 (signed)
  int samples;            // mono samples in the data chunk
};

inline constexpr std::array<PictureEntry, PictureCount> PictureCatalogue{{
    {PicBackground, "background", "00_background.png", 400, 400, 400, 400, std::nullopt},
    {PicPacken, "packen", "01_packen.png", 160, 80, 40, 40, colours::White},
    {PicStaminaBar, "stamina bar", "02_stamina_bar.png", 3, 40, 1, 40, colours::White},
    {PicFruit, "fruit", "03_fruit.png", 90, 15, 15, 15, colours::White},
    {PicGetSign, "get sign", "04_get_sign.png", 100, 50, 100, 50, colours::Black},
    {PicLives, "lives", "05_lives.png", 40, 20, 20, 20, colours::White},
    {PicResultHeadings, "result headings", "06_result_headings.png", 213, 60, 213, 30,
     colours::Lime},
    {PicDigits, "digits", "07_digits.png", 200, 20, 20, 20, colours::Black},
    {PicScoreLabels, "score labels", "08_score_labels.png", 120, 40, 120, 20, colours::Black},
    {PicTitle, "title", "09_title.png", 400, 100, 400, 100, colours::Lime},
    {PicPrompt, "prompt", "10_prompt.png", 400, 50, 400, 50, colours::Lime},
    {PicWarning, "warning", "11_warning.png", 120, 40, 120, 40, colours::White},
    {PicShutter, "shutter", "12_shutter.png", 400, 440, 400, 440, std::nullopt},
    {PicPikori, "pikori", "13_pikori.png", 60, 30, 60, 30, colours::White},
    {PicSachan, "sachan", "14_sachan.png", 60, 80, 60, 80, colours::Lime},
    {PicExplosion, "explosion", "15_explosion.png", 160, 80, 40, 40, colours::Black},
    {PicWiv, "wiv", "16_wiv.png", 40, 40, 40, 40, colours::White},
    {PicHeart, "heart", "17_heart.png", 25, 24, 25, 24, colours::White},
    {PicTallBackground, "tall background", "18_tall_background.png", 400, 600, 400, 600,
     colours::Sky},
}};

inline constexpr std::array<SoundEntry, SoundCount> SoundCatalogue{{
    {SoundEat, "eat", "0_eat.wav", 22050, 16, 1102},
    {SoundStart, "start", "1_start.wav", 22050, 8, 44171},
    {SoundWarning, "warning", "2_warning.wav", 22050, 8, 3819},
    {SoundShutter, "shutter", "3_shutter.wav", 22050, 8, 37915},
    {SoundHighScore, "high score", "4_high_score.wav", 11025, 8, 12777},
    {SoundFall, "fall", "5_fall.wav", 22050, 8, 22050},
    {SoundExplosion, "explosion", "6_explosion.wav", 22050, 8, 66335},
}};

// The 19 pictures decoded from the copies built into the program, cut and
// keyed as above. A damaged copy gives one line on stderr and a picture of
// the right size that draws nothing (or black, for the pictures without key).
ImageList LoadPictureList();

// One picture decoded from PNG bytes to the given catalogue entry; nullopt (and `error`
// set) when the bytes do not decode to a picture of exactly that size.
std::optional<Picture> DecodePicture(const PictureEntry& item, std::span<const std::uint8_t> png,
                                     std::string* error);

// The built-in PNG file of a picture; empty for an index out of range.
std::span<const std::uint8_t> PictureFile(int index);

// The built-in RIFF WAVE file of a sound; empty for an index out of range.
std::span<const std::uint8_t> SoundFile(int index);

// The game's icon for the window: 64 x 64 pixels, 8-bit R, G, B, A each.
struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The icon built into the program; nullopt when it doesn't decode.
std::optional<Icon> LoadIcon();

}  // namespace pakumo
