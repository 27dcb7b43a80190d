// The verification report: the printed listing of the claims and service
// lines that the coming claim run will send, offered by the claim selection
// ("Do you want to view the Verification report?") before the claim file is
// built, so that the person can check the batch and then decide whether to
// go on with the transmission.
//
// The report walks tblClaim as the claim selection left it (filters, the
// receiver range, the receiver-provider index) with tblTransaction following
// it as detail on "Claim Number", and prints:
//
//   - a title page: the practice name, the report title ("EDI Primary
//     Insurance Verification" or "EDI Secondary Insurance Verification"),
//     "EDI Batch Verification Report" and the ranges the run was chosen by;
//   - on every further page a heading with the column titles;
//   - per receiver a heading with the match file name of the run, per
//     provider a heading with the group control number suffix;
//   - per claim its patient, policy, referring provider, facility, carrier
//     and diagnoses, then its service lines and the claim total;
//   - provider, receiver and batch totals, and the counts of claims and
//     lines;
//   - on every page "Printed on" with the moment of printing, and the page
//     number.
//
// It lists exactly the claims and lines that the claim file carries (the
// tests of x12_837/claims_of_run.h), and adds money in whole cents, so each
// claim total is the claim's amount in the file. It changes nothing in the
// practice tables; it moves the cursors of the data sets it reads.

#pragma once

#include "base/platform.h"
#include "practice_db/claim_selection.h"
#include "base/datetime.h"
#include "practice_db/practice_data.h"
#include "reports/prepared_report.h"
#include "reports/report_viewer.h"

namespace emc::verify {

// Lays out the report of the run that `request` describes, printed at
// `printed_at`. tblTransaction should follow tblClaim as detail (the claim
// selection links them while the report is shown); without the link the
// report is the same but reads every line of the practice for each claim.
// Puts tblTransaction on its "idxClaim" index and tblCase on "PRIMARY"
// where they are not already.
reports::PreparedReport PrepareVerificationReport(db::TdmOrvaneCurrent& practice,
                                                  const db::VerificationReportRequest& request,
                                                  const base::DateTime& printed_at);

// The claim selection's hook: prepares the report, printed at the clock's
// present moment, and shows it in `viewer` until the person closes it.
// `practice`, `clock` and `viewer` must outlive the hook.
db::ShowVerificationReport ShowVerificationReportIn(db::TdmOrvaneCurrent& practice,
                                                    base::Clock& clock,
                                                    reports::ReportViewer& viewer);

}  // namespace emc::verify
