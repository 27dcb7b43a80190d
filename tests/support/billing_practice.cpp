#include "tests/support/billing_practice.h"

#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"
#include "x12_837/claim_file_stops.h"

namespace emc::testing {

namespace {

// The defaults followed by the extra fields: records are filled in order, so
// an extra field overrides its default.
Fields With(Fields defaults, const Fields& extra) {
  defaults.insert(defaults.end(), extra.begin(), extra.end());
  return defaults;
}

std::string S(const char* text) { return text; }

}  // namespace

BillingPractice::BillingPractice() {
  Add("qzpra", {{"Practice Name", S("Family Care")},
                {"Street 1", S("1 Main St")},
                {"City", S("Indianapolis")},
                {"State", S("IN")},
                {"Zip Code", S("46204")},
                {"Phone", S("(317)555-0100")},
                {"Federal Tax ID", S("35-1111111")},
                {"EntityType", std::int64_t{2}}});
  AddProvider("DR1");
  AddPatient("CH1");
  Add("qzdia", {{"Code 1", S("250.00")}, {"Description", S("Diabetes")}});
  Add("qzpro", {{"Code 1", S("99213")}, {"Description", S("Office visit")}});
  Update("qzecr", "PRIMARY", {S("RIR1")},
         {{"Name", S("Indiana AdminaStar")},
          {"Filename ID", std::int64_t{7}},
          {"Interchange_SenderID", S("SENDER1")},
          {"Interchange_ReceiverID", S("RECEIVER1")},
          {"Application_Sender_Code", S("APPSEND")},
          {"Application_Receiver_Code", S("APPRECV")},
          {"Submitter ID 2", S("SUB 123")},
          {"Office_Contact", S("Jane Doe")}});
  Update("qzins", "PRIMARY", {S("CAR1")}, {{"EMC Payor Number", S("PAY01")}});
  Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, {{"Assigned Provider", S("DR1")}});
  dm().tblEMCReceiverX12.FindKey({S("RIR1")});
}

std::int64_t BillingPractice::AddBillableClaim(const Fields& extra) {
  return AddClaim(With({{"Diagnosis Code 1", S("250.00")}}, extra));
}

void BillingPractice::AddProvider(const std::string& code, const Fields& extra) {
  Add("qzphy", With({{"Code", code},
                     {"Last Name", S("Smith")},
                     {"First Name", S("John")},
                     {"Middle Initial", S("Q")},
                     {"EntityType", std::int64_t{1}},
                     {"National Provider Identifier", S("1234567893")},
                     {"SSN or Fed Tax ID", S("351234567")},
                     {"Federal Tax ID Indicator", true},
                     {"Street 1", S("2 Oak Ave")},
                     {"City", S("Carmel")},
                     {"State", S("IN")},
                     {"Zip Code", S("46032")},
                     {"Office", S("317 555 0101")}},
                    extra));
}

void BillingPractice::AddPatient(const std::string& chart, const Fields& extra) {
  Add("qzpat", With({{"Chart Number", chart},
                     {"Last Name", S("Doe")},
                     {"First Name", S("Ann")},
                     {"Date of Birth", base::Date{1960, 4, 2}},
                     {"Sex", S("Female")}},
                    extra));
}

bool BillingPractice::BuildClaimFile(const db::ClaimRunKind& run, int claims_per_set) {
  std::filesystem::create_directories(emc_folder());
  x12::TANSIFile file(emc_folder());
  const x12::ClaimFileOutcome outcome = x12::BuildClaimFile(
      file, x12::ClaimFileRun{dm(), ui, clock(), dialog, run, claims_per_set});
  base::ShowRunConditions(ui, outcome.conditions);
  return outcome.walked;
}

bool BillingPractice::BuildCheckedClaimFile(const db::ClaimRunKind& run) {
  std::filesystem::create_directories(emc_folder());
  x12::TANSIFile file(emc_folder());
  const x12::ClaimFileOutcome outcome =
      x12::BuildClaimFile(file, x12::ClaimFileRun{dm(), ui, clock(), dialog, run});
  base::ShowRunConditions(ui, outcome.conditions);
  base::ShowRunConditions(ui, x12::CheckBuiltClaimFile(file.MainFilePath(), outcome.claims, dialog));
  return dialog.ClaimFileCreated;
}

}  // namespace emc::testing
