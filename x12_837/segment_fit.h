// What the segment writer makes of every segment before it goes into the
// working file, whatever loop wrote it, so that no value breaks the file:
//
//   - every value is transliterated to ASCII (ascii_transliteration.h);
//   - a control character or "~" becomes a blank (either would end the
//     segment early in the file to send);
//   - a text value (AN) loses its trailing blanks (those a cleaned line
//     break leaves, "BLUE ACCESS PPO ") and is cut to its 4010 maximum
//     length (segment_rules.h), e.g. a 100-character name to 35 in NM103;
//   - a segment whose last elements became empty loses its trailing
//     separators.
//
// Codes, numbers and dates are never cut; the claim file check reports any
// that are too long. The envelope headers ISA and GS (fixed widths, short
// codes filled with blanks) and texts without a segment identifier the
// rules know (the continuation pieces of CLM) are transliterated and made
// safe only.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

struct FittedSegment {
  std::string text;
  // Elements (numbered from 1) that held characters and have none left:
  // nothing of them could be written in the file's character set.
  std::vector<std::size_t> emptied_elements;
};

// Fits `text` into `out` (reused between calls to spare allocations).
void FitSegment(std::string_view text, FittedSegment& out);

}  // namespace emc::x12
