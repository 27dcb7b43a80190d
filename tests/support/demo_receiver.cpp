#include "tests/support/demo_receiver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace emc::testing {

void UnplugDemoModem(const std::string& practice) {
  // Straight on the file, as another program would change it: the test must
  // not need the program's own sign-on to set up its receiver.
  const std::string file = practice + "/qzddf.add";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
  } else {
    char* error = nullptr;
    if (sqlite3_exec(db, "UPDATE qzecr SET [Serial Port] = '' WHERE Code = 'RIR1'", nullptr,
                     nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << error;
    }
    sqlite3_free(error);
  }
  sqlite3_close(db);
}

}  // namespace emc::testing
