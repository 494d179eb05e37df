// A notice the frontend shows over the picture for a while (paused, the
// volume level): a few lines of text, each at a size. Its words are the
// loop's; its pixels are the frontend's, never the game's surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace pakumo {

struct NoticeLine {
  std::string_view text;
  int scale = 1;  // each glyph pixel drawn scale x scale
};

// Where the notice stands: across the middle of the picture, along its
// foot, or over the title's own prompt, covering it whole.
enum class NoticePlace : std::uint8_t { Middle, Bottom, TitlePrompt };

// Up to four lines; the text of each lives as long as the notice's owner
// keeps it (string literals, or a buffer of the owner's).
class Notice {
 public:
  static constexpr std::size_t MaxLines = 4;

  Notice() = default;
  Notice(std::initializer_list<NoticeLine> lines, NoticePlace place = NoticePlace::Middle)
      : place_(place) {
    for (const NoticeLine& line : lines)
      if (count_ < MaxLines) lines_[count_++] = line;
  }
  bool empty() const { return count_ == 0; }
  std::span<const NoticeLine> lines() const { return {lines_.data(), count_}; }
  NoticePlace place() const { return place_; }
  bool operator==(const Notice& other) const {
    if (count_ != other.count_ || place_ != other.place_) return false;
    for (std::size_t i = 0; i < count_; ++i)
      if (lines_[i].text != other.lines_[i].text || lines_[i].scale != other.lines_[i].scale)
        return false;
    return true;
  }

 private:
  std::array<NoticeLine, MaxLines> lines_{};
  std::size_t count_ = 0;
  NoticePlace place_ = NoticePlace::Middle;
};

}  // namespace pakumo
