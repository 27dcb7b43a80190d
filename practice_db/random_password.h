// Random passwords for the dictionary users that the program creates.
//
// A password is 8 to 19 characters long; each character is, with equal
// chance, a digit "0".."8", an upper-case letter "A".."Y" or a lower-case
// letter "a".."y" ("9", "Z" and "z" never occur: the alphabet of the
// passwords already in practices' dictionaries, kept so that every tool that
// checks them keeps accepting new ones).
//
// The draws come from the operating system's secure random source, so that
// two workstations that start at the same moment do not make the same
// password and a password cannot be guessed from the time it was made.

#pragma once

#include <string>

namespace emc::db {

inline constexpr int kMinPasswordLength = 8;
inline constexpr int kMaxPasswordLength = 19;

std::string RandomPassword();

}  // namespace emc::db
