// The tagged notes of a case's "EMC Notes" memo.
//
// The memo holds claim texts that have no field of their own, each behind a
// tag, one note a line:
//
//   CN1:09*125.5
//   @K3 ADDITIONAL CLAIM DATA
//   @NTE PATIENT SEEN AT HOME
//   @CR1 150 A B 0010 PURPOSE OF TRIP*PURPOSE OF STRETCHER~Y*01*04^ORIGIN*DESTINATION
//
// A note is its tag and the text behind it, up to the end of its line or up
// to the next tag on the line ("@" followed by a letter), whichever comes
// first. So a note never takes in the rest of the memo or a neighbouring
// note, and every position a loop writer counts in a note counts from the
// note's own tag: "@K3 TEXT" gives the text from its fifth character
// wherever the note stands in the memo.
//
// The contract note "CN1:" has no "@" to set it apart from free text, so it
// counts only at the very start of the memo.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

inline constexpr std::string_view kContractTag = "CN1:";
inline constexpr std::string_view kFileInformationTag = "@K3";
inline constexpr std::string_view kClaimNoteTag = "@NTE";
inline constexpr std::string_view kAmbulanceTag = "@CR1";

class TaggedNotes {
 public:
  // The memo as stored, its lines ended by CR LF, LF or CR.
  explicit TaggedNotes(std::string_view memo);

  // The note of the first occurrence of `tag` ("@K3", "@NTE", "@CR1"),
  // beginning with the tag; "" when the memo does not hold the tag.
  std::string Find(std::string_view tag) const;

  // The note that begins the memo, when it begins with "CN1:"; else "".
  std::string ContractNote() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace emc::x12
