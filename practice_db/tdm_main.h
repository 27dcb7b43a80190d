// The connection data module: the program's one connection to the practice
// dictionary and the sign-on that gives it a dictionary user.
//
// The program never asks for a database log-on. It signs on as the
// dictionary user "Startup", whose password it keeps enciphered in the
// password table "qzpwd.adt"; on the first run against a dictionary it takes
// the dictionary over (a new random administrator password, the "Startup"
// user), and on every run it gives each practice user of "qzsec.adt" its
// dictionary users. Starts that meet on one dictionary make these changes
// one at a time, so each user keeps the password the table records.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/host.h"
#include "engine/engine.h"
#include "practice_db/practice_paths.h"
#include "practice_db/security_settings.h"

namespace emc::db {

// The product's registry key and the values the start-up reads and clears.
inline constexpr char kProductRegistryKey[] = "Software\\Orvane\\";
inline constexpr char kCurrentPracticeValue[] = "Current Practice";
inline constexpr char kRootDataPathValue[] = "Root Data Path";

// The password table and the security table of the sign-on.
inline constexpr char kPasswordTable[] = "qzpwd.adt";
inline constexpr char kSecurityTable[] = "qzsec.adt";

class TdmMain {
 public:
  // Clears the registry value "Current Practice" when F8 or F7 is held
  // down, and "Root Data Path" too when F7 is. A security key the cipher
  // cannot use (empty, or longer than 16 characters) is refused with
  // std::invalid_argument: the password table would be written in clear.
  TdmMain(base::Host& host, SecuritySettings settings);
  ~TdmMain();
  TdmMain(const TdmMain&) = delete;
  TdmMain& operator=(const TdmMain&) = delete;

  // The program's connection, on which every data set works.
  Connection& AdsConnection();

  // The server choice of the command line (kServerLocal or kServerRemote),
  // made the process-wide default. The security and administrator
  // connections take it when the program's connection has no server type
  // of its own.
  void SetServerType(int server_type);
  // Sets the connection's path from the practice folder argument: kept when
  // it names "qzddf.add", else the dictionary file in that folder.
  // Disconnects first.
  void SetConnectPath(std::string_view practice_folder_argument);

  // Signs on; on return AdsConnection() carries the user "Startup" and its
  // password, ready to connect. May end the program (base::EndProgram) after
  // telling the person that the security table is broken.
  void SignOn();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emc::db
