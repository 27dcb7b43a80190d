// The cipher of the password table "qzpwd.adt".
//
// Names and passwords in the password table are stored as the text form of
// the PC1 stream cipher with a 128-bit key (16-bit words, multipliers 0x015A
// and 0x4E35). Dictionaries that were set up years ago hold records written
// this way, so the format is frozen: each plain byte becomes two lower-case
// letters from "a" to "p" (high nibble first), and the key is the text of at
// most 16 bytes, zero-filled to 16.
//
// This is an obfuscation that keeps the table readable only by this program;
// it is not a modern cipher, and the database's own access control (the
// dictionary user "Secure") is what keeps the table from other users.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace emc::db {

inline constexpr std::size_t kMaxCipherKeyLength = 16;
// What the person is told when a key is longer than kMaxCipherKeyLength; the
// caller then goes on with the text unchanged.
inline constexpr std::string_view kKeyTooLongMessage = "Key must be <=16 characters";

// The enciphered form of `text`: twice its length, only the letters a..p.
// An empty text or an empty key gives "". A key longer than 16 characters
// gives nothing (see kKeyTooLongMessage). Texts of any length are accepted.
std::optional<std::string> EncipherText(std::string_view text, std::string_view key);

// The inverse of EncipherText: a pair of letters gives one byte; a trailing
// odd letter is ignored. Empty text, empty key and a key that is too long
// behave as for EncipherText.
std::optional<std::string> DecipherText(std::string_view text, std::string_view key);

}  // namespace emc::db
