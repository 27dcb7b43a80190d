// Paths of a practice: where its dictionary file lies and what folder holds
// it.
//
// The practice program hands the practice over as a folder or as the full
// path of the dictionary file "qzddf.add", and stored paths (a receiver's
// "FilePath", the registry's "Current Practice") were written on Windows. So
// both "/" and "\" count as separators in a path read from outside; paths
// this program builds use "/".

#pragma once

#include <string>
#include <string_view>

namespace emc::db {

inline constexpr std::string_view kDictionaryFileName = "qzddf.add";

bool IsPathSeparator(char c);

// `path` without its last character when that is a separator; otherwise
// `path`. Only one: "D:\Files\\" keeps one backslash.
std::string RemoveOneTrailingSeparator(std::string_view path);

// `path` followed by "/" unless it already ends in a separator. An empty
// path stays empty (it names the current folder, not the root).
std::string WithTrailingSeparator(std::string_view path);

// The part of `path` before its last separator; "" when it has none.
std::string FolderOfPath(std::string_view path);

// The dictionary path for a practice folder argument: the argument itself
// when it contains "qzddf.add"; else the argument followed by "qzddf.add"
// when it ends in a separator, and by "/qzddf.add" when it does not.
std::string DictionaryPathFor(std::string_view practice_folder_argument);

// The folder that holds the practice's tables for a practice folder
// argument: the argument without one trailing separator, or, when the
// argument names the dictionary file, the folder in front of that name.
std::string DictionaryFolderFor(std::string_view practice_folder_argument);

}  // namespace emc::db
