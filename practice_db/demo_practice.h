// A demo practice: a small family practice in Indiana whose claims are
// ready to be sent to the receiver "RIR1".
//
// The data are made up but shaped like a real practice's, so that every
// loop of the claim file has something to write: a practice with NPI and
// tax ID, individual and group providers with NPIs and taxonomy codes,
// referring providers, facilities, Medicare, Medicaid and commercial
// carriers with payer numbers and provider numbers, households of patients
// (self-insured subscribers, spouses and children insured through them,
// Medicare patients with a second policy), cases, ICD-9 diagnoses, CPT
// procedures, and claims with one to eight service lines. A tenth as many
// secondary claims again carry primary payments on their lines. The
// practice keeps custom case data ("qzccd.adt", a free table beside the
// dictionary) with the ambulance transports of a few cases.
//
// The practice is the same for the same seed: every value comes from the
// seed, dates included, and "Date Modified" carries a fixed moment rather
// than the clock. No value contains "*", ":" or "~", the separators of the
// claim file.

#pragma once

#include <cstdint>

#include "practice_db/engine.h"

namespace emc::db {

struct DemoPracticeOptions {
  int claims = 0;          // primary claims ready to bill
  std::uint64_t seed = 1;
};

struct DemoPracticeSummary {
  int patients = 0;
  int cases = 0;
  int primary_claims = 0;    // "Claim Status 1" "1"
  int secondary_claims = 0;  // "Claim Status 2" "1", primary paid
  int service_lines = 0;
};

// Fills a new, empty practice (CreatePractice) on `connection`, in one
// transaction, after laying out the custom case data table in its folder.
DemoPracticeSummary FillDemoPractice(Connection& connection,
                                     const DemoPracticeOptions& options);

}  // namespace emc::db
