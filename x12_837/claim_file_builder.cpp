#include "x12_837/claim_file_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "practice_db/claim_selection.h"
#include "x12_837/billing_provider_loops.h"
#include "x12_837/claim_information_loop.h"
#include "x12_837/claim_provider_loops.h"
#include "x12_837/claims_of_run.h"
#include "x12_837/element_values.h"
#include "x12_837/envelope.h"
#include "x12_837/loop_context.h"
#include "x12_837/other_subscriber_loops.h"
#include "x12_837/service_line_loops.h"
#include "x12_837/subscriber_loops.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

using db::Table;

// A record the claim needs is missing: the run stops and keeps no file.
class MissingRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissing(std::string_view what, std::string_view key) {
  throw MissingRecord("Could not find " + std::string(what) + " information for " +
                      std::string(key) + ", creation halted.");
}

// Choosing an index cancels a range; the receiver range that the selection
// left on tblClaim must survive, so an index already in use is kept as is.
void UseIndex(Table& table, std::string_view index_name) {
  if (!base::EqualsIgnoringCase(table.index_name(), index_name)) table.SetIndexName(index_name);
}

// One box names every claim left out; a practice with thousands of broken
// claims gets the first ones and their count.
std::string LeftOutMessage(const std::vector<std::string>& claims) {
  constexpr std::size_t kListed = 20;
  std::string text = "These claims are ready to bill but were left out of the claims file:";
  for (std::size_t n = 0; n < claims.size() && n < kListed; ++n) text += "\r\n" + claims[n];
  if (claims.size() > kListed) {
    text += "\r\n... and " + std::to_string(claims.size() - kListed) + " more.";
  }
  return text;
}

std::string FoundIf(bool found) { return std::string(found ? kFound : kNotFound); }
bool IsFound(const std::string& state) { return state == kFound; }

// Receivers whose claims carry the rendering provider loop even without
// "GroupPractice".
constexpr std::array<std::string_view, 6> kRenderingProviderReceivers = {
    "00952", "00953", "SHP11", "00521", "REG06", "2310B:"};

class Builder {
 public:
  Builder(TANSIFile& file, const ClaimFileRun& run)
      : file_(file),
        run_(run),
        dm_(run.practice),
        context_{file, run.practice, outcome_.conditions, run.clock, run.kind},
        billed_(run.kind.billed_fields()),
        other_(run.kind.other_fields()) {}

  ClaimFileOutcome Run() {
    try {
      WriteClaims();
      Finish();
      outcome_.walked = true;
    } catch (const std::exception& error) {
      has_content_ = false;
      Finish();
      Record(base::MessageKind::kError, "Error: " + std::string(error.what()));
    }
    return std::move(outcome_);
  }

 private:
  void Start() {
    run_.ui.SetBusyCursor(true);
    file_.OpenMainFile();
    file_.Clear();
    file_.GroupCount = 0;
    file_.SetNumberInInterchange = 0;
    file_.Halted = false;

    dm_.tblPractice.First();
    dm_.tblBSPractice.First();
    UseIndex(dm_.tblTransaction, "idxClaim");
    UseIndex(dm_.tblClaim, billed_.receiver_index);
    UseIndex(dm_.tblCase, "PRIMARY");
    UseIndex(dm_.tblClass, "PRIMARY");
    if (dm_.tblEOBClaimLevel.active()) UseIndex(dm_.tblEOBClaimLevel, "IDXCLAIMNUMBER");

    Table& run_receiver = dm_.tblEMCReceiverX12;
    run_receiver.FindKey({run_.kind.receiver_key});
    envelope_ = ReadReceiverEnvelope(run_receiver);
    program_file_ = FieldText(run_receiver, "Program File");
    dm_.tblClaim.First();

    WriteISA(file_, envelope_, run_.clock);

    run_.ui.BeginProgress(kWaitCaption, 100);
    progress_shown_ = true;
    run_.ui.SetProgress(0, kWaitText);
    claim_count_ = dm_.tblClaim.RecordCount();
  }

  // The build reads the practice record by record, mostly by key: one read
  // transaction for many reads, and no second read of a record the data set
  // stands on already. The snapshot ends before the closing messages wait
  // for the person.
  void WriteClaims() {
    db::ReadSnapshot snapshot(dm_.AdsConnection());
    Start();
    while (!dm_.tblClaim.Eof()) {
      VisitClaim();
      dm_.tblClaim.Next();
      ShowProgress(++claims_visited_);
    }
  }

  void ShowProgress(std::int64_t visited) {
    int percent = 100;
    if (claim_count_ > 0 && visited < claim_count_) {
      percent = static_cast<int>(std::lround(100.0 * static_cast<double>(visited) /
                                             static_cast<double>(claim_count_)));
    }
    run_.ui.SetProgress(percent, kWaitText);
    run_.ui.ProcessEvents();
  }

  void VisitClaim() {
    Table& claim = dm_.tblClaim;
    // The tests leave tblEMCReceivers on the claim's receiver,
    // tblTransaction on its first line, tblInsurance on its carrier and
    // tblCase on its case, where the loops below read them.
    if (!ClaimReceiverUsesRunProgram(dm_, run_.kind, program_file_) ||
        !ClaimOpenForRun(dm_, run_.kind)) {
      return;
    }
    if (const std::string why = MissingFileRecord(dm_, run_.kind.billed); !why.empty()) {
      left_out_.push_back("Claim " + FieldText(claim, "Claim Number") + " of chart " +
                          FieldText(claim, "Chart Number") + ": " + why + ".");
      return;
    }
    const std::string receiver = FieldText(claim, billed_.receiver);

    const std::string provider = FieldText(claim, "Provider");
    if (provider.empty() || !dm_.tblClaimsProvider.FindKey({provider})) {
      ThrowMissing("Claims Provider", provider);
    }
    const std::int64_t claim_number = db::CurrentClaimNumber(dm_);
    const std::string group_id = ProviderGroup();
    ChooseTransactionSet(receiver, provider, group_id, claim_number);

    if (claim_number != last_claim_number_) {
      if (claims_in_set_ >= run_.claims_per_set) ContinueInNewTransactionSet(claim_number);
      ++claims_in_set_;
      file_.OpenStages();
      PositionClaimRecords(claim_number);
      RecordClaimPlace(claim_number);
      WriteClaimLoops();
    }
    last_claim_number_ = claim_number;
    WriteServiceLines(claim_number);
    EndClaim(claim_number);
    HaltForUnwritableValues();
  }

  // A value whose every character lay outside the file's character set
  // left its element empty; a required one would make the file invalid,
  // and a dropped optional one would be lost without a word.
  void HaltForUnwritableValues() {
    for (const TANSIFile::UnwritableValue& value : file_.UnwritableValues) {
      HaltRun(context_, value.segment_id + (value.element < 10 ? "0" : "") +
                            std::to_string(value.element) + " of " + value.label +
                            " has no character that a claim file can carry, creation halted.");
    }
    file_.UnwritableValues.clear();
  }

  void Record(base::MessageKind kind, std::string message) {
    outcome_.conditions.push_back({kind, std::move(message), 0});
  }

  // The billing provider's group: its "Class" (whose NPI becomes GroupNPI),
  // else an "EMC ID" that begins with "GRP", else none.
  std::string ProviderGroup() {
    Table& provider = dm_.tblClaimsProvider;
    file_.GroupNPI.clear();
    const std::string provider_class = FieldText(provider, "Class");
    if (!provider_class.empty()) {
      if (dm_.tblClass.FindKey({provider_class})) {
        file_.GroupNPI = FieldText(dm_.tblClass, "National Provider Identifier");
      }
      return provider_class;
    }
    const std::string emc_id = FieldText(provider, "EMC ID");
    return emc_id.starts_with("GRP") ? emc_id : std::string();
  }

  // A new billing provider opens a new group and transaction set, unless
  // the claim receiver bills providers of one group under one billing
  // provider loop: with "GroupPractice" "True" any equal group IDs (empty
  // ones too) share it, with "False" only a non-empty one does.
  void ChooseTransactionSet(const std::string& receiver, const std::string& provider,
                            const std::string& group_id, std::int64_t claim_number) {
    if (provider == last_provider_ && receiver == last_receiver_) return;
    const std::string group_practice = FieldText(dm_.tblEMCReceivers, "GroupPractice");
    const bool same_group =
        receiver == last_receiver_ && provider != last_provider_ && group_id == last_group_id_;
    const bool shares_set =
        same_group && (group_practice == "True" || (group_practice == "False" && !group_id.empty()));
    if (!shares_set) {
      if (has_content_) CloseTransactionSet();
      RecordClaimPlace(claim_number);
      WriteGS(file_, envelope_, run_.clock);
      WriteST(file_);
      WriteBHT(file_, run_.clock);
      WriteREF87(file_);
      billing_provider_loops_.clear();
      file_.KeepWrittenSegments(&billing_provider_loops_);
      WriteBillingProviderLoops(context_);
      file_.KeepWrittenSegments(nullptr);
      claims_in_set_ = 0;
      last_provider_ = provider;
      last_group_id_ = group_id;
      has_content_ = true;
    }
    last_receiver_ = receiver;
  }

  void CloseTransactionSet() {
    WriteSE(file_);
    WriteGE(file_);
    file_.Clear();
  }

  // The open set holds as many claims as a set may: the claim goes into a
  // new set of the same group, under the billing provider loops of the set
  // it continues, written again as they were (the claims of both sets were
  // chosen for them).
  void ContinueInNewTransactionSet(std::int64_t claim_number) {
    WriteSE(file_);
    file_.Clear();
    RecordClaimPlace(claim_number);
    WriteST(file_);
    WriteBHT(file_, run_.clock);
    WriteREF87(file_);
    for (const TANSIFile::WrittenSegment& segment : billing_provider_loops_) {
      file_.WriteSegment(Target::MainFile, segment.label, segment.text);
    }
    // The billing provider's level is the only level of these loops.
    file_.HLCount = static_cast<std::int32_t>(
        std::count_if(billing_provider_loops_.begin(), billing_provider_loops_.end(),
                      [](const TANSIFile::WrittenSegment& segment) {
                        return segment.text.starts_with("HL*");
                      }));
    claims_in_set_ = 0;
  }

  // The claim's segments, or the set it begins, begin with the next segment
  // of MainFile.
  void RecordClaimPlace(std::int64_t claim_number) {
    outcome_.claims.push_back(ClaimPlace{file_.MainFileLines() + 1, claim_number,
                                         FieldText(dm_.tblClaim, "Chart Number")});
  }

  // Stands every data set that the claim's loops read on the claim's
  // records, and sets the claim's states. A missing record stops the run.
  void PositionClaimRecords(std::int64_t claim_number) {
    Table& claim = dm_.tblClaim;
    Table& line = dm_.tblTransaction;
    Table& kase = dm_.tblCase;

    const std::string chart = FieldText(claim, "Chart Number");
    if (!dm_.tblPatient.FindKey({chart})) ThrowMissing("Patient", chart);

    const std::string line_chart = FieldText(line, "Chart Number");
    const db::Field line_case = line.FieldByName("Case Number");
    if (line_chart.empty() || line_case.IsNull() ||
        !kase.FindKey({line_chart, line_case.AsInteger()})) {
      ThrowMissing("Case", line_case.AsString());
    }
    const std::string case_chart = FieldText(kase, "Chart Number");

    if (!FindPolicyHolder(dm_.tblInsured, FieldText(kase, billed_.insured), case_chart)) {
      ThrowMissing("Insured or Patient", case_chart);
    }
    if (!FindPolicyHolder(dm_.tblOtherInsured, FieldText(kase, other_.insured), case_chart)) {
      ThrowMissing("Other Insured or Patient", case_chart);
    }

    file_.SupervisingProviderState = FoundIf(FindSupervisingProvider());

    const std::string assigned = FieldText(kase, "Assigned Provider");
    if (!dm_.tblCaseProvider.FindKey({assigned})) ThrowMissing("Case Provider", assigned);

    const std::string referring = FieldText(kase, "Referring Provider");
    file_.ReferringProviderState =
        FoundIf(!referring.empty() && dm_.tblRefProvider.FindKey({referring}));
    const std::string facility = FieldText(claim, "Facility");
    file_.FacilityState = FoundIf(!facility.empty() && dm_.tblFacility.FindKey({facility}));
    file_.RemittanceState = FoundIf(dm_.tblEOBClaimLevel.active() &&
                                    dm_.tblEOBClaimLevel.FindKey({claim_number}));

    const std::string carrier = FieldText(claim, billed_.carrier);
    if (!dm_.tblInsurance.FindKey({carrier})) ThrowMissing("Insurance", carrier);

    const std::string other_carrier = FieldText(claim, other_.carrier);
    const bool other_found =
        !other_carrier.empty() && dm_.tblOtherInsurance.FindKey({other_carrier});
    if (run_.kind.bills_second_policy() && !other_found) ThrowMissing("Primary Insurance", other_carrier);
    file_.OtherInsuranceState = FoundIf(other_found);

    if (!dm_.tblDiag.FindKey({FieldText(claim, "Diagnosis Code 1")})) {
      ThrowMissing("Diagnosis 1", case_chart + " Case " + FieldText(claim, "Case Number"));
    }
  }

  // The policy holder named in the case, or the patient of the case when
  // the case names none or names one that does not exist.
  bool FindPolicyHolder(Table& holders, const std::string& holder,
                               const std::string& case_chart) {
    return holders.FindKey({holder.empty() ? case_chart : holder}) ||
           holders.FindKey({case_chart});
  }

  bool FindSupervisingProvider() {
    Table& kase = dm_.tblCase;
    std::string supervisor = FieldText(kase, "Supervising Provider");
    if (supervisor.empty()) supervisor = FieldText(kase, "Primary Care Provider");
    return !supervisor.empty() && dm_.tblPCProvider.FindKey({supervisor});
  }

  void WriteClaimLoops() {
    claim_ = ReadBilledClaim(dm_, run_.kind, run_.clock.Now().date.year,
                             IsFound(file_.FacilityState));
    WriteSubscriberLoops(file_, outcome_.conditions, claim_);
    WriteClaimHeader(file_, outcome_.conditions, claim_);
    WriteClaimDetails(file_, claim_);
    const ProviderLoopsOfClaim provider_loops{
        IsFound(file_.ReferringProviderState), ReceiverWantsRenderingProvider(),
        IsFound(file_.FacilityState), IsFound(file_.SupervisingProviderState)};
    WriteClaimProviderLoops(file_, claim_,
                            ReadClaimProviders(dm_, provider_loops, claim_.carrier.npi_only));
    if (run_.kind.bills_second_policy() || IsMedicareCrossover()) WriteOtherSubscriberLoops(context_);
  }

  bool ReceiverWantsRenderingProvider() {
    Table& receiver = dm_.tblEMCReceivers;
    if (FieldText(receiver, "GroupPractice") == "True") return true;
    const std::string extra = FieldText(receiver, "Extra 1");
    for (std::string_view listed : kRenderingProviderReceivers) {
      if (extra == listed) return true;
    }
    return false;
  }

  // A primary Medicare claim that the case sends on to the second carrier,
  // unless that carrier takes crossovers on its own.
  bool IsMedicareCrossover() {
    return IsFound(file_.OtherInsuranceState) && FieldText(dm_.tblInsurance, "Type") == "Medicare" &&
           dm_.tblCase.FieldByName("Policy #2 Crossover Claim").AsBoolean() &&
           !dm_.tblOtherInsurance.FieldByName("Complimentary_Crossover").AsBoolean();
  }

  int TransactionLimit() {
    const std::int64_t limit = dm_.tblInsurance.FieldByName("EMC Max Transactions").AsInteger();
    return limit >= 1 ? static_cast<int>(limit) : db::kDefaultTransactionLimit;
  }

  void WriteServiceLines(std::int64_t claim_number) {
    Table& line = dm_.tblTransaction;
    const int limit = TransactionLimit();
    while (!line.Eof() && db::CurrentTransactionClaimNumber(dm_) == claim_number) {
      if (LineGoesIntoFile(line, run_.kind.billed)) {
        const std::string procedure = FieldText(line, "Procedure Code");
        if (!dm_.tblProcedure.FindKey({procedure})) ThrowMissing("Procedure", procedure);
        if (file_.ClaimLineCount >= limit) {
          // This line and the rest of the claim move to new claims, which
          // the walk meets later; tblTransaction now stands past them.
          db::SplitClaim(dm_, claim_number, limit);
          claim_split_ = true;
          file_.LineNumber = 0;
          return;
        }
        WriteServiceLine(context_);
      }
      line.Next();
    }
  }

  // Joins the claim's pieces in file order: CLM02 behind the first piece of
  // CLM, the rest of CLM and the claim dates, the claim amounts, the 2300
  // references to the 2320 SBR, the claim-level adjustments, and the rest of
  // 2320 with the service lines.
  void EndClaim(std::int64_t claim_number) {
    file_.CurrentClaimNumber = static_cast<std::int32_t>(claim_number);
    file_.LineNumber = 0;
    file_.ClaimLineCount = 0;
    file_.WriteUnterminated(Target::MainFile, "", file_.ClaimTotalCharge.Text());
    file_.CopyStage(Target::StageA);
    WriteClaimAmounts(file_, claim_);
    file_.CopyStage(Target::StageB);
    if (run_.kind.bills_second_policy()) WriteClaimAdjustments(context_);
    file_.CopyStage(Target::StageC);
    file_.ClearClaimMoney();
    file_.CloseStages();
  }

  // Closes the envelope and keeps the file, or discards it when no claim
  // was written or a loop halted the run; then records what the person is
  // to be told of the whole run.
  void Finish() {
    HaltForUnwritableValues();
    const bool keep = has_content_ && !file_.Halted;
    if (keep) {
      WriteSE(file_);
      WriteGE(file_);
      WriteIEA(file_);
      file_.Close();
      dm_.tblEMCReceiverX12.FindKey({run_.kind.receiver_key});
      run_.dialog.ClaimFileCreated = true;
    } else {
      file_.Discard();
      run_.dialog.NoFileCreated();
    }
    run_.ui.SetBusyCursor(false);
    if (progress_shown_) run_.ui.EndProgress();
    progress_shown_ = false;
    if (!keep && run_.kind.rebill()) {
      Record(base::MessageKind::kInformation, std::string(db::kNoTransactionsMessage));
    }
    if (claim_split_) Record(base::MessageKind::kInformation, std::string(db::kClaimSplitMessage));
    claim_split_ = false;
    if (!left_out_.empty()) Record(base::MessageKind::kWarning, LeftOutMessage(left_out_));
    left_out_.clear();
  }

  TANSIFile& file_;
  const ClaimFileRun& run_;
  db::TdmOrvaneCurrent& dm_;
  ClaimFileOutcome outcome_;
  LoopContext context_;
  const db::PolicySlotFields& billed_;
  const db::PolicySlotFields& other_;

  // The claim being written, from its loops to its end.
  BilledClaim claim_;
  ReceiverEnvelopeData envelope_;
  std::string program_file_;
  std::int64_t claim_count_ = 0;
  std::int64_t claims_visited_ = 0;
  bool progress_shown_ = false;

  std::string last_provider_;
  std::string last_receiver_;
  std::string last_group_id_;
  std::int64_t last_claim_number_ = -1;
  // A transaction set was started (and, until the run ends, is open).
  bool has_content_ = false;
  // The claims of the open set, and its billing provider loops as written.
  int claims_in_set_ = 0;
  std::vector<TANSIFile::WrittenSegment> billing_provider_loops_;
  bool claim_split_ = false;
  // Claims ready for the run that the file cannot carry, each with why.
  std::vector<std::string> left_out_;
};

}  // namespace

ClaimFileOutcome BuildClaimFile(TANSIFile& file, const ClaimFileRun& run) {
  return Builder(file, run).Run();
}

}  // namespace emc::x12
