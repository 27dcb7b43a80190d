// The match file of a claim run ("<run>.TCH", written when the claim file
// was sent): the claim file one labelled segment a line, which the
// acknowledgement reports read to show what a rejected segment was.
//
// A line is a label, a form feed, and the segment text. The label is a
// 20-character header name for the envelope lines, else "LOOP" + the loop
// identifier padded to 7 + the patient's chart number + a blank; a chart
// number shorter than 8 characters makes the label shorter, so the chart
// is read up to the form feed, not from fixed positions. Line 1 is the ISA,
// line 2 the GS, line 3 the ST.
//
// Its name comes from received text (a TA1's control number, a 997's group
// control number): only a number names a match file, so no received text
// ever chooses another path.

#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace emc::reports {

// What the reports show of one match-file line.
struct MatchLine {
  std::string loop;     // label characters 5-11, e.g. "2010BA "
  std::string chart;    // the chart number; "" on envelope and header lines
  std::string segment;  // the segment text after the form feed
};

class MatchFile {
 public:
  // `emc_folder` / (number + ".TCH") when `number` is all digits (at least
  // one) and the file exists; nothing otherwise.
  static std::optional<MatchFile> OpenNumbered(const std::filesystem::path& emc_folder,
                                               std::string_view number);

  // The match file of the run whose group control number (GS06 as sent,
  // AK102 as acknowledged) is `group_control_number`. A group control
  // number is the run's number followed by the group's, so the run's number
  // is a leading part of it: the longest leading part that names a match
  // file holding a GS with that group control number. Nothing when the
  // number is not all digits or no match file holds it.
  static std::optional<MatchFile> FindByGroup(const std::filesystem::path& emc_folder,
                                              std::string_view group_control_number);

  const std::filesystem::path& path() const { return path_; }

  // The number of the line last read (0: none since the start).
  int current_line() const { return current_line_; }

  // Reads the file from its start to the `n`-th line (from 1) whose segment
  // has the identifier `id` ("GS", "ST"), and returns that line's number;
  // 0 when there are fewer (the file is then read to its end).
  int FindNth(std::string_view id, int n);

  // Which GS of the file (from 1) carries `group_control_number` as GS06;
  // 0 when none. Reads the file from its start.
  int GroupOrdinal(std::string_view group_control_number);

  // The line of the ST of an acknowledged transaction set: in the group
  // whose GS06 is `group_control_number`, the ST whose ST02 is
  // `set_control_number` (as a number, so "0001" is "1"), else the
  // `ordinal`-th ST of that group (the sets are acknowledged in the order
  // they were sent). Without that group, the same over the whole file.
  // 0 when none fits. Reads the file from its start.
  int SetLine(std::string_view group_control_number, std::string_view set_control_number,
              int ordinal);

  // Line `n` (from 1): read forward to it, from the start when it lies
  // before the current line. Nothing when the file is shorter (or n < 1).
  std::optional<MatchLine> LineAt(int n);

 private:
  explicit MatchFile(std::filesystem::path path);
  void Rewind();
  bool ReadLine();

  std::filesystem::path path_;
  std::ifstream in_;
  std::string line_;
  int current_line_ = 0;
};

// The segment text of a match-file line (after its form feed).
std::string_view MatchSegment(std::string_view match_line);

}  // namespace emc::reports
