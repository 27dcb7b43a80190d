// The permissions of the files and folders the program makes. Claim files,
// match files, the dictionary and its password table hold patient data or
// passwords, so whatever the program makes follows the umask and is never
// more open than the folder it lies in: a practice folder that only its
// office group may enter keeps its files to that group too.

#pragma once

#include <sys/types.h>

#include <filesystem>

namespace emc::base {

// `wanted` (0666 for a file, 0777 for a folder) less the process's umask,
// less whatever `folder` withholds from its owner, group or others.
mode_t ModeWithin(const std::filesystem::path& folder, mode_t wanted);

// Gives the file at `path` (already made) ModeWithin its folder, 0666.
// Fails silently: a file system without permissions keeps what it has.
void LimitFileToItsFolder(const std::filesystem::path& path);

// Makes `folder` and its missing parents; each folder made gets ModeWithin
// its parent, 0777. True when `folder` exists afterwards.
bool MakeFoldersWithin(const std::filesystem::path& folder);

}  // namespace emc::base
