// Colours of the play surface: 8 bits per channel, packed as 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace pakumo {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr std::uint32_t packed() const {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
  }
  static constexpr Rgb FromPacked(std::uint32_t p) {
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
  }
  constexpr bool operator==(const Rgb&) const = default;
};

namespace colours {
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Lime{0, 255, 0};
constexpr Rgb Aqua{0, 255, 255};
constexpr Rgb Sky{191, 255, 255};
}  // namespace colours

}  // namespace pakumo
