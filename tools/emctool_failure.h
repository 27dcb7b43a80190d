// How an emctool command ends when its work throws. Each command's work
// runs in a try block whose `catch (...)` returns ExitCodeOfFailure(name),
// so that every command ends a failure the same way:
//
//   base::EndProgram   the program ends as the message already shown said;
//                      its exit code
//   std::exception     "emctool <command>: <what>" on the standard error; 1
//
// An exception of any other kind goes on, as it would without the catch.

#pragma once

#include <string_view>

namespace emc::tools {

// Only inside a catch block (it rethrows the exception being handled).
int ExitCodeOfFailure(std::string_view command);

}  // namespace emc::tools
