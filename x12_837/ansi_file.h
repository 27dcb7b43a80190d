// The claim-file object of one claim run: the labelled working file
// "ANSI.XMT", the three per-claim staging files, and every counter, state and
// money total that the envelope and loop writers share.
//
// Working-file line format. Every segment is one line:
//
//   <trace label><segment text>CR LF
//
// The trace label is a header label (HeaderLabel: a name padded to 20
// characters, then a form feed) for the envelope and the loops before 2000B,
// and a patient label (LoopLabel: "Loop", the loop padded to 7, the chart
// number, a blank, a form feed) from loop 2000B on. The conversion of the
// working file (claim_file_conversion.h) drops everything up to the form
// feed and ends each segment with "~". Lines are never cut.
//
// Each file is written through a buffer of its own. A claim's staging
// content normally stays in its buffers until the claim end copies it into
// MainFile, so staging costs the run no disk round trip.
//
// Files. The builder opens MainFile at the start of the run, opens the
// staging files for each claim, and at the claim end joins them in this
// order (the writers between the copies put the segments that only the
// claim's totals allow in their places):
//
//   WriteUnterminated(MainFile, "", ClaimTotalCharge.Text())  // CLM02
//   CopyStage(StageA)        CLM (rest), claim dates, PWK, CN1
//   claim AMT segments       -> MainFile
//   CopyStage(StageB)        2300 references and notes .. 2310E, 2320 SBR
//   claim CAS/AMT (2320)     -> MainFile, secondary runs
//   CopyStage(StageC)        rest of 2320, 2330A/B, service lines
//   ClearClaimMoney(); CloseStages();
//
// The run ends with Close (the file is kept) or Discard (a halted or failed
// run: no "ANSI.XMT" and no staging file remains). An object destroyed
// without Close discards, so an exception that ends a run leaves no
// half-written working file behind.
//
// File errors throw std::system_error carrying the system's message and the
// file's path; the builder shows them as "Error: " + what().
//
// Not thread-safe; one run, one thread.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cents.h"
#include "x12_837/segment_fit.h"

namespace emc::x12 {

// The files of a run that a line can go to.
enum class Target { MainFile, StageA, StageB, StageC };

inline constexpr std::string_view kWorkingFileName = "ANSI.XMT";
inline constexpr std::string_view kStageAFileName = "ANSI1.TMP";
inline constexpr std::string_view kStageBFileName = "ANSI2.TMP";
inline constexpr std::string_view kStageCFileName = "ANSI3.TMP";

// Per-claim states of the claim context.
inline constexpr std::string_view kFound = "Found";
inline constexpr std::string_view kNotFound = "NotFound";
inline constexpr std::string_view kCreated = "Created";  // RemittanceState only

// The name padded (or cut) to exactly 20 characters, then a form feed:
// HeaderLabel("Control Hdr") for ISA.
std::string HeaderLabel(std::string_view name);

// "Loop" + loop padded with blanks to 7 + chart + " " + form feed:
// LoopLabel("2400", "ABCD") is "Loop2400   ABCD \f". The chart number is
// written as stored, not padded; control characters in it become blanks so
// that no chart number can end the label early.
std::string LoopLabel(std::string_view loop, std::string_view chart);

class TANSIFile {
 public:
  // emc_folder: the receiver's EMC folder, where the working and staging
  // files live.
  explicit TANSIFile(std::filesystem::path emc_folder);
  // A run whose working file was opened and not closed is discarded.
  ~TANSIFile();

  TANSIFile(const TANSIFile&) = delete;
  TANSIFile& operator=(const TANSIFile&) = delete;

  // --- Files -------------------------------------------------------------

  // Creates a new, empty "ANSI.XMT", replacing an earlier one.
  void OpenMainFile();

  // Makes the three staging files empty and ready for the claim's segments.
  void OpenStages();

  // Appends the whole content of a staging file to MainFile.
  void CopyStage(Target stage);

  // Ends a claim: the staging files become empty. (They stay, empty, until
  // Close or Discard erases them, so that a run does not create and erase
  // three files for every claim.)
  void CloseStages();

  // Finishes a kept file: MainFile is flushed and closed, the staging files
  // are erased. When the end of MainFile cannot be written, "ANSI.XMT" is
  // erased too and the error thrown.
  void Close();

  // Ends a run that keeps no file: every file is closed and "ANSI.XMT" and
  // the staging files are erased. Never throws.
  void Discard();

  std::filesystem::path MainFilePath() const;
  std::filesystem::path StagePath(Target stage) const;

  // --- Writing -----------------------------------------------------------

  // Adds 1 to SegmentCount, then writes label, text and CR LF to the
  // target. The text is fitted first (segment_fit.h): transliterated to
  // ASCII, control characters and "~" (which would split the segment in
  // the sent file) written as blanks, text values cut to their maximum
  // length. A value that loses all its characters by it is added to
  // UnwritableValues.
  void WriteSegment(Target target, std::string_view label, std::string_view text);

  // The same line without counting it: ISA, GS, GE and IEA, which lie
  // outside every transaction set.
  void WriteUncountedSegment(Target target, std::string_view label, std::string_view text);

  // Label and text without a line end and without counting: the first piece
  // of CLM and CLM02, which the first line of StageA completes.
  void WriteUnterminated(Target target, std::string_view label, std::string_view text);

  // The lines MainFile holds so far, each one segment: the position in the
  // working file (from 1) of the next segment it gets is one more.
  std::size_t MainFileLines() const { return main_lines_; }

  // A counted segment as it went into MainFile, fitted.
  struct WrittenSegment {
    std::string label;
    std::string text;
  };
  // While `into` is not null, every counted segment written to MainFile is
  // also added to it, so that a writer can write the same segments again
  // (the billing provider loops of a transaction set that continues
  // another). Null stops it.
  void KeepWrittenSegments(std::vector<WrittenSegment>* into) { kept_ = into; }

  // --- Counters ----------------------------------------------------------

  // The clear operation between transaction sets: ClaimLineCount,
  // LineNumber, HLCount, SegmentCount and the claim money to 0. GroupCount,
  // SetNumberInInterchange, SetsInGroup, InterchangeControlNumber and
  // GroupControlPrefix stay.
  void Clear();

  // Every claim money accumulator to 0 (claim end).
  void ClearClaimMoney();

  // --- Fields shared by the writers ---------------------------------------

  // A value that had characters, none of which the file's character set
  // can carry; the builder halts the run for it.
  struct UnwritableValue {
    std::string label;       // the trace label, without its form feed
    std::string segment_id;  // "NM1"
    std::size_t element;     // from 1
  };
  std::vector<UnwritableValue> UnwritableValues;

  bool Halted = false;  // a required value was missing: discard at the end

  std::string BillingTaxID;         // tax ID of the last provider tax-ID REF
  std::string ClaimPlaceOfService;  // of the current claim
  std::string GroupNPI;             // NPI of the billing provider's group

  std::int32_t GroupCount = 0;              // GS written in the interchange
  std::int32_t LineNumber = 0;              // LX of the last service line
  std::int32_t HLCount = 0;                 // last HL number of the set
  std::int32_t ClaimLineCount = 0;          // service lines of the claim
  std::int32_t SegmentCount = 0;            // segments of the set, ST..SE
  std::int32_t SetNumberInInterchange = 0;  // ST written in the interchange
  std::int32_t SetsInGroup = 0;             // ST written in the current group
  std::int64_t InterchangeControlNumber = 0;  // ISA13 / IEA02
  std::string GroupControlPrefix;           // GS06, GE02, BHT03 begin with it

  // "Found" or "NotFound" (RemittanceState also "Created").
  std::string ReferringProviderState{kNotFound};
  std::string SupervisingProviderState{kNotFound};
  std::string FacilityState{kNotFound};
  std::string OtherInsuranceState{kNotFound};
  std::string RemittanceState{kNotFound};

  // The claim whose lines were just written; -1 while a claim's subscriber
  // and patient loops are written.
  std::int32_t CurrentClaimNumber = -1;

  // Claim money: totals of the current claim, added to by the service
  // lines and read by the claim-level amount and adjustment segments.
  base::Cents ClaimTotalCharge;
  base::Cents ClaimPatientPaid;
  base::Cents ClaimPurchasedCost;
  base::Cents ClaimPurchasedAmount;
  base::Cents ClaimPrimaryPaid;
  base::Cents ClaimAllowed;
  base::Cents ClaimDeductible;
  base::Cents ClaimCopay;
  base::Cents ClaimAdjustment;
  // "yyyymmdd", the latest line adjudication date (DTP*573) of the claim
  // in a secondary run; "" before its first line.
  std::string ClaimAdjudicationDate;

 private:
  class OutputFile;

  OutputFile& FileOf(Target target);
  void Write(Target target, std::string_view label, std::string_view text, bool line_end);

  std::unique_ptr<OutputFile> main_;
  std::unique_ptr<OutputFile> stages_[3];
  std::size_t main_lines_ = 0;
  std::size_t stage_lines_[3] = {};
  std::vector<WrittenSegment>* kept_ = nullptr;
  FittedSegment fitted_;  // the segment being written, reused
};

}  // namespace emc::x12
