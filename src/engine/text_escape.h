// Text from a file, a path or a name, made safe to show on one line of a
// message: whatever is not plain text becomes an escape, so a stray control
// byte can neither break the line nor drive the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pakumo {

// Appends the byte's two lowercase hexadecimal digits: "0a", "ff".
void AppendHexDigits(std::string& out, unsigned char byte);

// The byte as the escape "\xNN".
std::string EscapedByte(char byte);

// Text quoted for a message: printable ASCII as it is, the quote, the
// backslash and every other byte as \xNN. Long text is cut so that at most
// `max_shown` characters stand between the quotes, escapes counted whole and
// never split, and "..." before the closing quote says it was cut:
//   Quoted("say \"hi\"", 40) == R"("say \x22hi\x22")"
std::string Quoted(std::string_view text, std::size_t max_shown);

// A path (or a file's name) made safe for a one-line message: printable
// UTF-8 characters stay as they are, a backslash becomes "\\", and a control
// byte, or any byte that is not part of a printable UTF-8 character, becomes
// "\xNN". The C1 controls, the line and paragraph separators and the marks
// that turn the text's direction count as controls.
std::string PrintablePath(std::string_view path);

}  // namespace pakumo
