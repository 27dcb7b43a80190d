#include "reports/acknowledgement_codes.h"

#include <array>
#include <string>

namespace emc::reports {
namespace {

constexpr std::array<std::string_view, 8> kSegmentErrors = {
    "Unrecognized Segment ID.",
    "Unexpected Segment.",
    "Mandatory Segment Missing.",
    "Loop Occurs Over Maximum Times.",
    "Segment Exceeds Maximum Use.",
    "Segment Not Defined in Transaction Set.",
    "Segment Not in Proper Sequence.",
    "Segment Has Data Element Errors.",
};

constexpr std::array<std::string_view, 9> kElementErrors = {
    "Mandatory Data Element Missing.",
    "Conditional Required Data Element Missing.",
    "Too Many Data Elements.",
    "Data Element Too Short.",
    "Data Element Too Long.",
    "Invalid Character in Data Element.",
    "Invalid Code Value.",
    "Invalid Date.",
    "Invalid Time.",
};

constexpr std::array<std::string_view, 31> kInterchangeNotes = {
    "Note: The Interchange Control Number in the header and trailer do not match.  The value "
    "from the header is used in the Acknowledgement.",
    "Note: This standard as noted in the Control Standards Identifier is not supported.",
    "Note: This version of the Controls is not supported.",
    "The Segment Terminator is invalid.",
    "Invalid Interchange ID Qualifier for sender.",
    "Invalid Interchange Sender ID.",
    "Invalid Interchange ID Qualifier for receiver.",
    "Invalid Interchange Receiver ID.",
    "Unknown Interchange Receiver ID.",
    "Invalid Authorization Information Qualifier value.",
    "Invalid Authorization Information value.",
    "Invalid Security Information Qualifier value",
    "Invalid Security Information value",
    "Invalid Interchange Date value.",
    "Invalid Interchange Time value.",
    "Invalid Interchange Standards Identifier value.",
    "Invalid Interchange Version ID value.",
    "Invalid Interchange Control Number value.",
    "Invalid Acknowledgement Requested value.",
    "Invalid Test Indicator value.",
    "Invalid Number of Included Groups value.",
    "Invalid Control Structure.",
    "Improper (Premature) End-of-File (Transmission).",
    "Invalid Interchange content (e.g., invalid GS Segment).",
    "Duplicate Interchange Control Number.",
    "Invalid Data Element Separator.",
    "Invalid Component Element Separator. ",
    "Invalid Delivery Date in deferred delivery request.",
    "Invalid Delivery Time in deferred delivery request.",
    "Invalid Delivery Time code in deferred delivery request.",
    "Invalid Grade of Service code.",
};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string_view AcknowledgementText(std::string_view code, bool group) {
  if (code == "A") return "Accepted";
  if (code == "E") return "Accepted, but Errors Noted";
  if (code == "M") return "Rejected, Message Authentication Code Failed";
  if (code == "P") return group ? "Partially Accepted, At Least One Transaction Set Rejected" : "";
  if (code == "R") return "Rejected";
  if (code == "W") return "Rejected, Assurance Failed Validity Tests";
  if (code == "X") return "Rejected, Content After Decryption Could Not be Analyzed";
  return "";
}

std::string_view SegmentErrorByDigit(std::string_view code) {
  for (std::size_t digit = 1; digit <= kSegmentErrors.size(); ++digit) {
    if (Contains(code, std::to_string(digit))) return kSegmentErrors[digit - 1];
  }
  return "";
}

std::string_view SegmentErrorByCode(std::string_view code) {
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '8') return kSegmentErrors[code[0] - '1'];
  return "Segment Error Not Found.";
}

std::string_view ElementErrorText(std::string_view code) {
  // Read by the contains-rule alone, "12" and "13" would be taken for "1".
  if (code == "12") return "Too Many Repetitions.";
  if (code == "13") return "Too Many Components.";
  if (Contains(code, "10")) return "Exclusion Condition Violated.";
  for (std::size_t digit = 1; digit <= kElementErrors.size(); ++digit) {
    if (Contains(code, std::to_string(digit))) return kElementErrors[digit - 1];
  }
  return "";
}

std::string_view InterchangeNoteText(std::string_view code) {
  if (code.size() != 3 || code.find_first_not_of("0123456789") != std::string_view::npos) return "";
  const int number = std::stoi(std::string(code));
  return number >= 1 && number <= static_cast<int>(kInterchangeNotes.size())
             ? kInterchangeNotes[number - 1]
             : "";
}

}  // namespace emc::reports
