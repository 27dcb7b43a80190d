// Fixed-width text pages of a prepared report: for tests, the command line
// and plain-text files.
//
// A page becomes a grid of characters: one column for every 6 layout units
// across and one row for every 17 units down, within the margins (a row is a
// line of 8-point text), so a Letter page with half-inch margins is 120
// columns by 56 rows. Each band starts on the row nearest its top edge, and
// a text of the band goes on the row of its offset within the band (whole
// rows, rounded down), so the texts of a band keep their rows wherever the
// band lands. A text starts in the column where the left edge of its box
// falls and keeps to the columns of its box (at least one), cut at its end,
// centred or right-aligned within them as the text is. A rule is a row of
// "-" under any text that shares its row.
//
// Rows lose their trailing blanks; every page keeps all its rows, so the
// page footer stays on the last ones. Pages are separated by a line that
// holds a form feed ("\f") alone.

#pragma once

#include <string>

#include "reports/prepared_report.h"

namespace emc::reports {

struct TextGrid {
  int units_per_column = 6;
  int units_per_row = 17;
};

inline constexpr char kPageSeparator[] = "\f\n";

std::string RenderText(const PreparedReport& report, const TextGrid& grid = {});

}  // namespace emc::reports
