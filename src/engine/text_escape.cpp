#include "engine/text_escape.h"

#include <cstdint>

namespace pakumo {
namespace {

// The length of the UTF-8 character that starts at `i` when it is a
// printable one, else 0. Overlong forms, surrogates, code points past
// U+10FFFF, the C1 controls (U+0080 to U+009F), the line and paragraph
// separators and the marks that turn the text's direction are not.
std::size_t PrintableCharacterLength(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte >= 0x20 && byte < 0x7f) return 1;
  if (byte < 0xc2 || byte > 0xf4) return 0;
  const std::size_t length = byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
  std::uint32_t point = byte & (0x3fu >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    if ((next & 0xc0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3fu);
  }
  const std::uint32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
  if (point < least[length] || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff ||
      (point >= 0x2028 && point <= 0x202e) || (point >= 0x2066 && point <= 0x2069))
    return 0;
  return length;
}

void AppendEscapedByte(std::string& out, char byte) {
  out += "\\x";
  AppendHexDigits(out, static_cast<unsigned char>(byte));
}

}  // namespace

void AppendHexDigits(std::string& out, unsigned char byte) {
  static constexpr char Digits[] = "0123456789abcdef";
  out += Digits[byte >> 4];
  out += Digits[byte & 15];
}

std::string EscapedByte(char byte) {
  std::string text;
  AppendEscapedByte(text, byte);
  return text;
}

std::string Quoted(std::string_view text, std::size_t max_shown) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = c >= 32 && c < 127 && c != '"' && c != '\\';
    if (shown.size() - 1 + (plain ? 1 : 4) > max_shown) {
      shown += "...";
      break;
    }
    if (plain)
      shown += c;
    else
      AppendEscapedByte(shown, c);
  }
  shown += '"';
  return shown;
}

std::string PrintablePath(std::string_view path) {
  std::string text;
  text.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = path[i] == '\\' ? 0 : PrintableCharacterLength(path, i);
    if (length != 0) {
      text.append(path.substr(i, length));
      i += length;
    } else if (path[i] == '\\') {
      text += "\\\\";
      ++i;
    } else {
      AppendEscapedByte(text, path[i]);
      ++i;
    }
  }
  return text;
}

}  // namespace pakumo
