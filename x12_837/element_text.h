// Texts that the person typed (notes, prescription numbers, tagged line
// documentation) go into the claim file as they stand. They must not carry
// a character that the file gives a meaning of its own: "*" would start a
// new element, ":" a new component, "~" a new segment in the file to send,
// and a line break or other control character would end the working-file
// line (whose conversion keeps only what stands after the label's form
// feed).

#pragma once

#include <string>
#include <string_view>

namespace emc::x12 {

// The text with every "*", ":", "~" and control character (line breaks,
// tabs, form feeds) replaced by a blank, so that it stays one element
// value. Nothing else changes; the letter case stays too.
std::string WithoutSeparators(std::string_view text);

// The text without its leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

}  // namespace emc::x12
