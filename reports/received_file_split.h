// Preparing the received files of one filing run: one segment per line, and
// one interchange (or one transaction set) per file.
//
// The files are `base` + n + ".RPT" for n from 1 to the count. Each is
// rewritten one segment per line (SegmentPerLine; files that are not X12
// are copied line by line) and cut where a further interchange begins. The
// pieces cut off are numbered after the received files, in rounds: the
// second pieces of every file first, in the order of the files, then the
// third pieces, and so on.
//
// When `by_transaction_set` is set, every transaction set (ST to SE) of an
// X12 file becomes a file of its own, wrapped in the ISA of its file, the
// last GS seen before it (or "GS*HP*00000") and the trailers "GE*1*" and
// "IEA*1*" + the ISA's control number, which take the place of the trailers
// received. A file holding a set and nothing more keeps its own trailers.
// A second interchange in a file ends the cutting by transaction set for
// the rest of the run.
//
// Empty lines go. A piece that would hold only GE and IEA trailers, or a
// single line, after the end of an interchange is dropped.

#pragma once

#include <filesystem>

namespace emc::reports {

// Returns the number of files after the cutting. Throws std::system_error
// when a file cannot be read or written; a received file that does not
// exist is passed over.
int SplitReceivedFiles(const std::filesystem::path& base, int count, bool by_transaction_set);

}  // namespace emc::reports
