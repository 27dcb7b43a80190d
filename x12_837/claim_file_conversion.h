// The conversion of the labelled working file "ANSI.XMT" into the two files
// kept after a claim build:
//
//   match file (".TCH")  the working file line by line, upper-cased, with its
//                        trace labels; the acknowledgement reports find the
//                        loop and chart number of a rejected segment in it.
//   file to send         the segment text of every line, upper-cased, each
//                        segment followed by "~", no labels, no line breaks.
//
// The file to send is made from the match file (or from the working file
// itself: the result is the same). Each function writes its output under a
// temporary name in the output's folder, forces it to the disk and only then
// renames it to its final name, replacing any file of that name: a crash or
// a full disk never leaves a half-written file under the final name.
//
// File errors (a missing input, a folder that may not be written) throw
// std::system_error with the system's message and the path.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace emc::x12 {

// The match file's content: every line of the working text upper-cased and
// ended with CR LF (a last line without a line end gets one).
std::string MatchFileText(std::string_view working_text);

// The sent file's content. For each line, the bytes up to and including the
// first form feed (the trace label) are dropped, the rest up to the line end
// is kept and followed by "~". A line without a form feed gives nothing.
// Letters are upper-cased.
std::string SendFileText(std::string_view match_text);

// Writes MatchFileText of the working file to match_file.
void WriteMatchFile(const std::filesystem::path& working_file,
                    const std::filesystem::path& match_file);

// Writes SendFileText of the match file to send_file.
void WriteSendFile(const std::filesystem::path& match_file,
                   const std::filesystem::path& send_file);

// Writes content to path so that path holds either its old content or all
// of the new one, also after a crash: a temporary file beside it is written,
// flushed to the disk and renamed over it.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace emc::x12
