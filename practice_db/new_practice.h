// Laying out a new, empty practice.
//
// A practice is a folder with the dictionary "qzddf.add", which holds every
// table of the catalogue (practice_db/catalogue.h). The practice-management
// product normally lays it out; emctool and the test fixtures do it here, in
// the state in which the product hands a new practice to the claims program:
// the administrator "ADSSYS" still has the dictionary's default password
// (the program takes the dictionary over on its first run), the dictionary
// user "Secure" can read the password table, and the options record carries
// the data version the program expects.

#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "practice_db/security_settings.h"

namespace emc::db {

// The data version of the practice tables this program reads.
inline constexpr int kPracticeDataVersion = 25;

// Lays out a new, empty practice in `folder` (created when missing) and
// returns a connection to its dictionary as "ADSSYS". Fails when the folder
// holds a dictionary already.
std::unique_ptr<Connection> CreatePractice(const std::string& folder,
                                           const SecuritySettings& security);

}  // namespace emc::db
