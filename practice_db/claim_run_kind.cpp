/*
 * Names each field of a case's two policies once and builds the claim-run kinds that read them.
 * Two constant tables hold the names; FieldsOf picks one by slot, and a run's billed_fields and
 * other_fields both go through it. Payer modes "PRI" and "SEC" map to slots and back, and any
 * other mode text throws.
 */
#include "practice_db/claim_run_kind.h"

#include <stdexcept>
#include <utility>

namespace emc::db {

namespace {

// Aggregate initialization is positional, so these names must stay in the declaration order of
// PolicySlotFields; two swapped entries would read the wrong field without any error.
constexpr PolicySlotFields kFirstPolicy{
    "EMC Receiver 1",          "Insurance Carrier 1",      "Claim Status 1",
    "Primary Billing Date",    "Primary Billing Method",   "Batch Number 1",
    "Primary Submission Count", "Initial Billing Date 1",  "IDXRECEIVER1PROVIDER",
    "Insurance 1 Paid",        "Insurance 1 Responsible",  "Billed to Insured 1",
    "Primary_RunID",           "Insured #1",               "Insurance Carrier #1",
    "Accept Assignment #1",    "Group Number #1",          "Policy Number #1",
    "Insured Relationship Code #1", "PC Claim Number 1"};

constexpr PolicySlotFields kSecondPolicy{
    "EMC Receiver 2",          "Insurance Carrier 2",      "Claim Status 2",
    "Secondary Billing Date",  "Secondary Billing Method", "Batch Number 2",
    "Secondary Submission Cnt", "Initial Billing Date 2",  "IDXRECEIVER2PROVIDER",
    "Insurance 2 Paid",        "Insurance 2 Responsible",  "Billed to Insured 2",
    "Secondary_RunID",         "Insured #2",               "Insurance Carrier #2",
    "Accept Assignment #2",    "Group Number #2",          "Policy Number #2",
    "Insured Relationship Code #2", "PC Claim Number 2"};

}  // namespace

const PolicySlotFields& FieldsOf(PolicySlot slot) {
  return slot == PolicySlot::kSecond ? kSecondPolicy : kFirstPolicy;
}

// Primary and secondary runs fix the billed slot and leave rebill_days at 0.
ClaimRunKind ClaimRunKind::Primary(std::string receiver_key) {
  return {ClaimRunType::kPrimary, PolicySlot::kFirst, 0, std::move(receiver_key)};
}

ClaimRunKind ClaimRunKind::Secondary(std::string receiver_key) {
  return {ClaimRunType::kSecondary, PolicySlot::kSecond, 0, std::move(receiver_key)};
}

// A rebill takes its slot from the caller, since it may bill either policy.
ClaimRunKind ClaimRunKind::Rebill(PolicySlot billed, int days, std::string receiver_key) {
  return {ClaimRunType::kRebill, billed, days, std::move(receiver_key)};
}

// For example, a secondary rebill (billed kSecond) gets kFirstPolicy, whose "Insurance 1 Paid" the
// selection requires.
const PolicySlotFields& ClaimRunKind::other_fields() const {
  return FieldsOf(billed == PolicySlot::kFirst ? PolicySlot::kSecond : PolicySlot::kFirst);
}

std::string_view PayerModeOf(PolicySlot slot) { return slot == PolicySlot::kSecond ? "SEC" : "PRI"; }

PolicySlot PolicySlotOfPayerMode(std::string_view mode) {
  if (mode == "PRI") return PolicySlot::kFirst;
  if (mode == "SEC") return PolicySlot::kSecond;
  // The message quotes the refused text so a bad journal entry can be found.
  throw std::invalid_argument("The payer mode must be PRI or SEC, not \"" + std::string(mode) + "\"");
}

std::string_view ClaimRunKind::payer_mode() const { return PayerModeOf(billed); }

}  // namespace emc::db
