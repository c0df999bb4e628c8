#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 texts made safe for where they are shown: a terminal or a text
// report for people, and JSON for scripts. Bytes that are no part of valid
// UTF-8 (a folder name on Linux need not be UTF-8) pass through a terminal
// text as they are, and are escaped in a JSON one.
namespace tb {

// The text with every control character (C0, DEL and the C1 range) shown
// the way ls quotes names: "\e", "\r", "\n", "\t", and "\xHH" (C1 as
// "\u0085"), so that a crafted name can neither move the cursor nor fake a
// line. Everything else is left as it is.
std::string TerminalText(std::string_view utf8);

// How many characters a terminal shows for text: each valid UTF-8 sequence
// counts one, and so does each byte outside one.
std::size_t CharacterCount(std::string_view utf8);

// Whether every byte of text belongs to a well-formed UTF-8 sequence (no
// overlong form, no surrogate, nothing beyond U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The text as valid UTF-8: each byte outside a valid sequence becomes the
// four characters "\xHH" (upper-case hex digits).
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace tb
