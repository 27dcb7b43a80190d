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
// secondary claims again carry primary payments on their lines, and a tenth
// as many claims were billed to their first payer long ago and never paid,
// for "Rebill Claims" to send again. The
// practice keeps custom case data ("qzccd.adt", a free table beside the
// dictionary) with the ambulance transports of a few cases.
//
// What the other-payer and provider loops need is there too: cases with
// referring providers, a supervising physician for the nurse
// practitioner's cases, primary care providers; facilities of every kind
// the claim file names (a reference laboratory that sells its tests to the
// practice, a hospital, an imaging centre, a testing laboratory known by
// its entity code) with provider numbers of their kind in "qzpins"
// ("P" providers, "R" outside providers, "F" the laboratory); Medicare
// cases whose claims Medicare crosses over to the second payer, and a
// Medicare supplement that takes the crossover itself. The first payer's
// adjudication of every secondary claim is posted as the practice posts
// an explanation of benefits: the payment, the contractual write-off, the
// deductible and the coinsurance, applied to the lines ("qzPAX"), so that
// each line's adjustments explain its charge to the cent; for the claims
// of every payer but Medicare, and some of Medicare's, the first payer's
// electronic remittance is stored as well ("qzERC", "qzERT").
//
// The practice is the same for the same seed: every value comes from the
// seed, dates included, and "Date Modified" carries a fixed moment rather
// than the clock. No value contains "*", ":" or "~", the separators of the
// claim file.

#pragma once

#include <cstdint>

#include "engine/engine.h"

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
  int rebill_claims = 0;     // "Claim Status 1" "2", billed in 2009 and unpaid
  int service_lines = 0;
};

// Fills a new, empty practice (CreatePractice) on `connection`, in one
// transaction, after laying out the custom case data table in its folder.
DemoPracticeSummary FillDemoPractice(Connection& connection,
                                     const DemoPracticeOptions& options);

}  // namespace emc::db
