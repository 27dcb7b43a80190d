// What kind of claim run this is, said once: whether it sends primary or
// secondary claims or bills claims again, how old a claim must be to be
// billed again, the receiver it sends to, and which of the case's two
// policies it bills.
//
// The practice tables keep the two policies side by side in numbered
// fields ("Insurance Carrier 1", "Insured #2", "Primary Billing Date"...).
// Every field whose name depends on the billed policy is named here, in
// one table of two rows, so that no reader of the run spells a number.

#pragma once

#include <string>
#include <string_view>

namespace emc::db {

// A case's policies: the first ("#1", "1", "Primary") and the second.
enum class PolicySlot { kFirst, kSecond };

// The names of one policy's fields.
struct PolicySlotFields {
  // tblClaim
  std::string_view receiver;              // "EMC Receiver 1"
  std::string_view carrier;               // "Insurance Carrier 1"
  std::string_view claim_status;          // "Claim Status 1"
  std::string_view billing_date;          // "Primary Billing Date"
  std::string_view billing_method;        // "Primary Billing Method"
  std::string_view batch;                 // "Batch Number 1"
  std::string_view submission_count;      // "Primary Submission Count"
  std::string_view initial_billing_date;  // "Initial Billing Date 1"
  std::string_view receiver_index;        // "IDXRECEIVER1PROVIDER": receiver, provider
  // tblTransaction
  std::string_view paid;                  // "Insurance 1 Paid"
  std::string_view responsible;           // "Insurance 1 Responsible"
  std::string_view billed;                // "Billed to Insured 1"
  std::string_view run_id;                // "Primary_RunID"
  // tblCase
  std::string_view insured;               // "Insured #1"
  std::string_view case_carrier;          // "Insurance Carrier #1"
  std::string_view accepts_assignment;    // "Accept Assignment #1"
  std::string_view group;                 // "Group Number #1"
  std::string_view policy;                // "Policy Number #1"
  std::string_view relationship;          // "Insured Relationship Code #1"
  std::string_view casualty_claim;        // "PC Claim Number 1"
};

const PolicySlotFields& FieldsOf(PolicySlot slot);

// The billing marks' and the run journal's name of the payer of a policy:
// "PRI" for the first, "SEC" for the second; and back. A journal written by
// anything else holds a name that is neither, which is refused
// (std::invalid_argument) rather than guessed.
std::string_view PayerModeOf(PolicySlot slot);
PolicySlot PolicySlotOfPayerMode(std::string_view mode);

// The run's kind, as the main window's commands start it.
enum class ClaimRunType { kPrimary, kSecondary, kRebill };

struct ClaimRunKind {
  ClaimRunType type = ClaimRunType::kPrimary;
  // The policy billed: the first in a primary run, the second in a
  // secondary run; a rebill run bills either.
  PolicySlot billed = PolicySlot::kFirst;
  // A rebill run bills claims last billed at least this many days ago.
  int rebill_days = 0;
  // The run receiver's key (the first command-line argument).
  std::string receiver_key{};

  static ClaimRunKind Primary(std::string receiver_key);
  static ClaimRunKind Secondary(std::string receiver_key);
  static ClaimRunKind Rebill(PolicySlot billed, int days, std::string receiver_key);

  bool rebill() const { return type == ClaimRunType::kRebill; }
  // Bills the second policy (a secondary run, or a rebill of secondary
  // claims): the first policy's payer has paid and its adjudication goes
  // along.
  bool bills_second_policy() const { return billed == PolicySlot::kSecond; }
  // The fields of the billed policy and of the other one.
  const PolicySlotFields& billed_fields() const { return FieldsOf(billed); }
  const PolicySlotFields& other_fields() const;
  // PayerModeOf(billed).
  std::string_view payer_mode() const;
};

}  // namespace emc::db
