#include "x12_837/ascii_transliteration.h"

#include <cstdint>

namespace emc::x12 {

namespace {

// U+00A0 to U+00FF. "" drops the character.
constexpr std::string_view kLatin1[96] = {
    " ", "",  "",  "",  "",  "",  "",  "",  "",  "",  "",  "\"", "",  "-", "",  "",   // A0
    "",  "",  "",  "",  "'", "",  "",  "",  "",  "",  "",  "\"", "",  "",  "",  "",   // B0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // C0
    "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "ss", // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // E0
    "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "y",  // F0
};

// U+0100 to U+017F, one letter each but for the ligatures, marked "#".
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi##JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo##RrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Windows-1252 bytes 0x80 to 0x9F, the ones that are not Latin-1.
constexpr std::string_view kWindows1252[32] = {
    "",  "", ",", "",  "\"", "...", "", "", "", "", "S", "", "OE", "", "Z", "",
    "",  "'", "'", "\"", "\"", "",  "-", "-", "", "", "s", "", "oe", "", "z", "Y",
};

std::string_view Transliteration(std::uint32_t code) {
  if (code >= 0xA0 && code <= 0xFF) return kLatin1[code - 0xA0];
  if (code >= 0x100 && code <= 0x17F) {
    switch (code) {
      case 0x132: return "IJ";
      case 0x133: return "ij";
      case 0x152: return "OE";
      case 0x153: return "oe";
      default: return kLatinExtendedA.substr(code - 0x100, 1);
    }
  }
  switch (code) {
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006:
    case 0x2007: case 0x2008: case 0x2009: case 0x200A: case 0x202F:
      return " ";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212:
      return "-";
    case 0x2018: case 0x2019: case 0x201A: case 0x2032:
      return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x2033:
      return "\"";
    case 0x2026:
      return "...";
    default:
      // Combining accents (a decomposed "é" is "e" and U+0301) and every
      // script without a plain Latin form.
      return "";
  }
}

// The code point of the UTF-8 sequence at text[pos], and its length; 0 for
// a byte that begins no valid sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code = first & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string TransliteratedToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out.push_back(text[pos++]);
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = DecodeUtf8(text, pos, code);
    if (length > 0) {
      out.append(Transliteration(code));
      pos += length;
    } else {
      out.append(byte < 0xA0 ? kWindows1252[byte - 0x80] : Transliteration(byte));
      ++pos;
    }
  }
  return out;
}

}  // namespace emc::x12
