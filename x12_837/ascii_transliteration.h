// The claim file carries the basic character set of X12 only: every value
// from the practice tables passes through one rule before it is written.
// Letters with accents and other Latin letters become their plain letters
// ("É" "E", "Ñ" "N", "ß" "ss", "Æ" "AE"), typographic quotes, dashes and
// blanks their plain forms, and every other character is dropped. Letter
// case stays; the value functions and the conversion of the working file
// upper-case afterwards.
//
// Texts are read as UTF-8. A byte that does not begin a valid UTF-8
// sequence is read as a Windows-1252 character, the encoding of practice
// records typed on older workstations.

#pragma once

#include <string>
#include <string_view>

namespace emc::x12 {

// Whether every byte of the text is ASCII (below 128).
bool IsAscii(std::string_view text);

// The text with every non-ASCII character transliterated or dropped.
std::string TransliteratedToAscii(std::string_view text);

}  // namespace emc::x12
