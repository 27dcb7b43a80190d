#include "practice_db/catalogue.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace emc::db {
namespace {

using enum FieldType;

// The EMC receivers: one record per clearing house or payer the practice
// sends claims to.
TableDef ReceiversTable() {
  TableDef t{"qzecr", {}, {}};
  t.fields = {
      {"Code", kText, 5}, {"Name", kText, 30}, {"Street 1", kText, 30}, {"Street 2", kText, 30},
      {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10}, {"Phone", kText, 13},
      {"Phone 2", kText, 13}, {"Extension", kText, 4}, {"Fax", kText, 13}, {"Contact", kText, 20},
      {"Comment", kText, 30}, {"Submitter ID 1", kText, 20}, {"Submitter ID 2", kText, 20},
      {"Submitter Password 1", kText, 20}, {"Submitter Password 2", kText, 20},
      {"Serial Port", kText, 4}, {"Baud Rate", kText, 5}, {"Data Phone", kText, 13},
      {"Dialing Prefix", kText, 35}, {"Dialing Suffix", kText, 30},
      {"Modem Initialization", kText, 20}, {"Modem Termination", kText, 20},
      {"File Transmit Protocol", kText, 13}, {"Parity", kText, 4}, {"Stop Bits", kText, 4},
      {"Data Bits", kText, 5}, {"Transmission Mode", kText, 11},
      {"Repeated Dialing Attempts", kText, 2}, {"Extra 1", kText, 20}, {"Extra 2", kText, 20},
      {"Extra 3", kText, 20}, {"Extra 4", kText, 10}, {"Extra 5", kText, 10}, {"Extra 6", kText, 5},
      {"Filename ID", kInteger}, {"Maximum Transactions", kInteger}, {"Program File", kText, 30},
      {"User Code", kText, 10}, {"Date Created", kDate}, {"Date Modified", kDateTime},
      {"FileName", kText, 30}, {"FilePath", kText, 90}, {"FTPAddress", kText, 90},
      {"FTPPort", kText, 5}, {"EMail", kText, 30}, {"WebAddress", kText, 90},
      {"GroupPractice", kLogical}, {"Region", kText, 5}, {"Code_Match", kLogical},
      {"Interchange_ReceiverID", kText, 15}, {"Interchange_SenderID", kText, 15},
      {"Application_Receiver_Code", kText, 15}, {"Application_Sender_Code", kText, 15},
      {"Receiver_Type", kText, 1}, {"Office_Contact", kText, 20}, {"Entity_Type", kInteger},
      {"Unique_Submission_Number", kInteger}, {"Report_File_Type", kText, 15},
      {"Julian_Date", kText, 7}, {"Vendor_ID", kText, 6}, {"Participating", kLogical},
      {"PatientResponsible", kMemo}, {"ContractualObligations", kMemo},
      {"PayorInitiatedReductions", kMemo}, {"CorrectionsAndReversals", kMemo},
      {"OtherAdjustments", kMemo}, {"eStatement_Receiver", kText, 1},
      {"Is_Claims_Manager", kLogical}
  };
  t.indexes = {
      {"PRIMARY", "CODE", true},
      {"IDXNAME", "NAME"},
  };
  return t;
}

// The practice options; one record.
TableDef OptionsTable() {
  TableDef t{"qzopt", {}, {}};
  t.fields = {
      {"Create Billing Notes", kLogical}, {"Billing Note Code", kText, 10},
      {"Data Version Number", kInteger}, {"Mark_Zero_Payment", kLogical},
      {"Remind to Backup on Close", kLogical}, {"Separate_Files", kLogical},
      {"Auto_Calc_Blank_Pin_Qualifiers", kLogical}
  };
  return t;
}

// Claims: one record per claim of a case, with its payers, receivers and
// billing state.
TableDef ClaimsTable() {
  TableDef t{"qzcla", {}, {}};
  t.fields = {
      {"Claim Number", kAutoInc}, {"Chart Number", kText, 8}, {"Case Number", kInteger},
      {"Billing Code", kText, 2}, {"Indicator 1", kText, 10}, {"Batch Number 1", kInteger},
      {"Batch Number 2", kInteger}, {"Batch Number 3", kInteger}, {"EMC Receiver 1", kText, 5},
      {"EMC Receiver 2", kText, 5}, {"EMC Receiver 3", kText, 5}, {"Insurance Carrier 1", kText, 5},
      {"Insurance Carrier 2", kText, 5}, {"Insurance Carrier 3", kText, 5}, {"Provider", kText, 5},
      {"Primary Billing Method", kText, 1}, {"Secondary Billing Method", kText, 1},
      {"Tertiary Billing Method", kText, 1}, {"Claim Status 1", kText, 1},
      {"Claim Status 2", kText, 1}, {"Claim Status 3", kText, 1}, {"Primary Billing Date", kDate},
      {"Secondary Billing Date", kDate}, {"Tertiary Billing Date", kDate},
      {"Primary Submission Count", kSmallInt}, {"Secondary Submission Cnt", kSmallInt},
      {"Tertiary Submission Count", kSmallInt}, {"Date Created", kDate}, {"Comment", kMemo},
      {"Initial Billing Date 1", kDate}, {"Initial Billing Date 2", kDate},
      {"Initial Billing Date 3", kDate}, {"User Code", kText, 10}, {"Diagnosis Code 1", kText, 10},
      {"Diagnosis Code 2", kText, 10}, {"Diagnosis Code 3", kText, 10},
      {"Diagnosis Code 4", kText, 10}, {"Date Modified", kDateTime}, {"Frequency_Type", kText, 1},
      {"Facility", kText, 5}, {"First Date of Service", kDateTime}, {"Amount", kBcd},
      {"Primary Sent", kLogical}, {"Secondary Sent", kLogical}, {"Tertiary Sent", kLogical},
      {"Diagnosis_Code5", kText, 10}, {"Diagnosis_Code6", kText, 10},
      {"Diagnosis_Code7", kText, 10}, {"Diagnosis_Code8", kText, 10},
      {"Diagnosis_Code1_POA", kText, 1}, {"Diagnosis_Code2_POA", kText, 1},
      {"Diagnosis_Code3_POA", kText, 1}, {"Diagnosis_Code4_POA", kText, 1},
      {"Diagnosis_Code5_POA", kText, 1}, {"Diagnosis_Code6_POA", kText, 1},
      {"Diagnosis_Code7_POA", kText, 1}, {"Diagnosis_Code8_POA", kText, 1}
  };
  t.indexes = {
      {"PRIMARY", "CLAIM NUMBER", true},
      {"IDXCHARTCASE", "CHART NUMBER;CASE NUMBER"},
      {"IDXBATCH1", "BATCH NUMBER 1"},
      {"IDXBATCH2", "BATCH NUMBER 2"},
      {"IDXBATCH3", "BATCH NUMBER 3"},
      {"IDXRECEIVER1PROVIDER", "EMC RECEIVER 1;PROVIDER;INSURANCE CARRIER 1"},
      {"IDXRECEIVER2PROVIDER", "EMC RECEIVER 2;PROVIDER;INSURANCE CARRIER 2"},
      {"IDXRECEIVER3PROVIDER", "EMC RECEIVER 3;PROVIDER;INSURANCE CARRIER 3"},
      {"IDXRECEIVER1INS1", "EMC RECEIVER 1;INSURANCE CARRIER 1;PROVIDER"},
      {"IDXINSCO1", "INSURANCE CARRIER 1;CLAIM STATUS 1"},
      {"IDXINSCO2", "INSURANCE CARRIER 2;CLAIM STATUS 2"},
      {"IDXINSCO3", "INSURANCE CARRIER 3;CLAIM STATUS 3"},
      {"IDXDATECREATED", "DATE CREATED"},
  };
  return t;
}

// Transactions: charges (service lines), payments, adjustments and billing notes.
TableDef TransactionsTable() {
  TableDef t{"qztrn", {}, {}};
  t.fields = {
      {"Chart Number", kText, 8}, {"Case Number", kInteger}, {"Entry Number", kAutoInc},
      {"Claim Number", kInteger}, {"Date From", kDate}, {"Date To", kDate},
      {"Document Number", kText, 10}, {"Description", kText, 30}, {"Attending Provider", kText, 5},
      {"Procedure Code", kText, 10}, {"Transaction Type", kText, 1},
      {"Insurance Category", kText, 1}, {"Modifier 1", kText, 2}, {"Modifier 2", kText, 2},
      {"Modifier 3", kText, 2}, {"Modifier 4", kText, 2}, {"Place of Service", kText, 2},
      {"Type of Service", kText, 3}, {"Visit Number", kFloat}, {"Visit Total in Series", kFloat},
      {"Visit Series ID", kText, 1}, {"Units", kFloat}, {"Minutes", kFloat}, {"Amount", kFloat},
      {"Price Indicator", kText, 1}, {"Diagnosis 1", kLogical}, {"Diagnosis 2", kLogical},
      {"Diagnosis 3", kLogical}, {"Diagnosis 4", kLogical}, {"Claim Item Rejected", kLogical},
      {"Accept Assignment 1", kLogical}, {"Accept Assignment 2", kLogical},
      {"Accept Assignment 3", kLogical}, {"Date Created", kDate},
      {"Date of First Statement", kDate}, {"Date of Second Statement", kDate},
      {"Date of Last Statement", kDate}, {"Billed to Insured 1", kLogical},
      {"Billed to Insured 2", kLogical}, {"Billed to Insured 3", kLogical},
      {"Guarantor Paid", kLogical}, {"Insurance 1 Paid", kLogical}, {"Insurance 2 Paid", kLogical},
      {"Insurance 3 Paid", kLogical}, {"Guarantor Amount Paid", kFloat},
      {"Insurance 1 Amount Paid", kFloat}, {"Insurance 2 Amount Paid", kFloat},
      {"Insurance 3 Amount Paid", kFloat}, {"Guarantor Responsible", kLogical},
      {"Insurance 1 Responsible", kLogical}, {"Insurance 2 Responsible", kLogical},
      {"Insurance 3 Responsible", kLogical}, {"Who Paid", kText, 1},
      {"Documentation Type", kText, 1}, {"Documentation", kMemo}, {"Attorney Paid", kLogical},
      {"Attorney Amount Paid", kFloat}, {"Attorney Responsible", kLogical},
      {"Adjustment Amount", kFloat}, {"User Code", kText, 10}, {"Allowed Amount", kFloat},
      {"Diagnosis Code 1", kText, 10}, {"Diagnosis Code 2", kText, 10},
      {"Diagnosis Code 3", kText, 10}, {"Diagnosis Code 4", kText, 10},
      {"CC Entry Number", kInteger}, {"Tooth Number", kText, 2}, {"Tooth Surface", kText, 10},
      {"Mouth Quadrant", kText, 12}, {"Deposit ID", kInteger}, {"Check Number", kText, 15},
      {"Unapplied Amount", kMoney}, {"Date Modified", kDateTime}, {"Facility", kText, 5},
      {"Procedure Description", kText, 40}, {"Diagnosis 1 Description", kText, 40},
      {"Diagnosis 2 Description", kText, 40}, {"Diagnosis 3 Description", kText, 40},
      {"Diagnosis 4 Description", kText, 40}, {"Statement Number", kInteger},
      {"Claim Rejection Code", kText, 6}, {"Copay_Status_Code", kText, 1},
      {"Quantity_Qualifier", kText, 2}, {"Quantity", kInteger}, {"Copayment_Required", kLogical},
      {"Copayment_Paid", kLogical}, {"Copayment_Expected_Amount", kBcd},
      {"Copayment_Amount_Paid", kBcd}, {"Primary_RunID", kText, 38}, {"Secondary_RunID", kText, 38},
      {"Tertiary_RunID", kText, 38}, {"Principal_Procedure", kLogical},
      {"Diagnosis_Code5", kText, 10}, {"Diagnosis_Code6", kText, 10},
      {"Diagnosis_Code7", kText, 10}, {"Diagnosis_Code8", kText, 10}, {"Diagnosis_5", kLogical},
      {"Diagnosis_6", kLogical}, {"Diagnosis_7", kLogical}, {"Diagnosis_8", kLogical},
      {"UB04_Box49", kText, 2}, {"Diagnosis_5_Description", kText, 40},
      {"Diagnosis_6_Description", kText, 40}, {"Diagnosis_7_Description", kText, 40},
      {"Diagnosis_8_Description", kText, 40}, {"Diagnosis_Code1_POA", kText, 1},
      {"Diagnosis_Code2_POA", kText, 1}, {"Diagnosis_Code3_POA", kText, 1},
      {"Diagnosis_Code4_POA", kText, 1}, {"Diagnosis_Code5_POA", kText, 1},
      {"Diagnosis_Code6_POA", kText, 1}, {"Diagnosis_Code7_POA", kText, 1},
      {"Diagnosis_Code8_POA", kText, 1}, {"Primary_UB_Not_Covered", kLogical},
      {"Secondary_UB_Not_Covered", kLogical}, {"Tertiary_UB_Not_Covered", kLogical},
      {"Revenue_Code", kText, 10}, {"NDCCode", kText, 48}, {"NDCUnitPrice", kBcd},
      {"NDCUnitCount", kFloat}, {"NDCUnitMeasurement", kText, 2},
      {"NDCPrescriptionNumber", kText, 30}
  };
  t.indexes = {
      {"PRIMARY", "CHART NUMBER;CASE NUMBER;ENTRY NUMBER;TOOTH NUMBER", true},
      {"IDXENTRYNUMBER", "ENTRY NUMBER"},
      {"IDXCLAIM", "CLAIM NUMBER;DATE FROM;ENTRY NUMBER"},
      {"IDXCHARTDATE", "CHART NUMBER;DATE FROM"},
      {"IDXDOCUMENT", "CHART NUMBER;DOCUMENT NUMBER;TRANSACTION TYPE"},
      {"IDXCHARTCASEDOC", "CHART NUMBER;CASE NUMBER;DOCUMENT NUMBER;ENTRY NUMBER;TOOTH NUMBER"},
      {"IDXSTATEMENT", "STATEMENT NUMBER;DATE FROM;ENTRY NUMBER"},
      {"IDXSTATEMENTID", "STATEMENT NUMBER"},
      {"IDXDATECREATED", "DATE CREATED"},
      {"IDXPROVIDER", "ATTENDING PROVIDER"},
      {"IDXPROCEDURE", "PROCEDURE CODE;INSURANCE CATEGORY"},
      {"IDXPROMODIFIERS", "PROCEDURE CODE;MODIFIER 1;MODIFIER 2;MODIFIER 3;MODIFIER 4"},
      {"IDCCLAIMREJECTION", "CLAIM REJECTION CODE"},
      {"IDXDATECHARTTYPE", "DATE FROM;CHART NUMBER;TRANSACTION TYPE"},
      {"IDXCHARTNUMBER", "CHART NUMBER"},
  };
  return t;
}

// Cases: a patient's course of treatment with its policies, dates and providers.
TableDef CasesTable() {
  TableDef t{"qzcas", {}, {}};
  t.fields = {
      {"Chart Number", kText, 8}, {"Case Number", kAutoInc}, {"Description", kText, 30},
      {"Guarantor", kText, 8}, {"Print Patient Statements", kLogical},
      {"Marital Status", kText, 17}, {"Student Status", kText, 11},
      {"Employment Status", kText, 12}, {"Employer", kText, 5}, {"Employee Location", kText, 6},
      {"Employee Retirement Date", kDate}, {"Work Phone", kText, 13},
      {"Work Phone Extension", kText, 4}, {"Insured #1", kText, 8},
      {"Insured Relationship #1", kText, 6}, {"Insurance Carrier #1", kText, 5},
      {"Accept Assignment #1", kLogical}, {"Policy Number #1", kText, 20},
      {"Group Number #1", kText, 20}, {"Percent Covered A #1", kFloat},
      {"Percent Covered B #1", kFloat}, {"Percent Covered C #1", kFloat},
      {"Percent Covered D #1", kFloat}, {"Percent Covered E #1", kFloat},
      {"Percent Covered F #1", kFloat}, {"Percent Covered G #1", kFloat},
      {"Percent Covered H #1", kFloat}, {"Policy is Capitated", kLogical},
      {"Policy #1 Start Date", kDate}, {"Policy #1 End Date", kDate}, {"Copayment Amount", kFloat},
      {"Insured #2", kText, 8}, {"Insured Relationship #2", kText, 6},
      {"Insurance Carrier #2", kText, 5}, {"Accept Assignment #2", kLogical},
      {"Policy Number #2", kText, 20}, {"Group Number #2", kText, 20},
      {"Percent Covered A #2", kFloat}, {"Percent Covered B #2", kFloat},
      {"Percent Covered C #2", kFloat}, {"Percent Covered D #2", kFloat},
      {"Percent Covered E #2", kFloat}, {"Percent Covered F #2", kFloat},
      {"Percent Covered G #2", kFloat}, {"Percent Covered H #2", kFloat},
      {"Policy #2 Start Date", kDate}, {"Policy #2 End Date", kDate},
      {"Policy #2 Crossover Claim", kLogical}, {"Insured #3", kText, 8},
      {"Insured Relationship #3", kText, 6}, {"Insurance Carrier #3", kText, 5},
      {"Accept Assignment #3", kLogical}, {"Policy Number #3", kText, 20},
      {"Group Number #3", kText, 20}, {"Percent Covered A #3", kFloat},
      {"Percent Covered B #3", kFloat}, {"Percent Covered C #3", kFloat},
      {"Percent Covered D #3", kFloat}, {"Percent Covered E #3", kFloat},
      {"Percent Covered F #3", kFloat}, {"Percent Covered G #3", kFloat},
      {"Percent Covered H #3", kFloat}, {"Policy #3 Start Date", kDate},
      {"Policy #3 End Date", kDate}, {"Facility", kText, 5}, {"Related to Employment", kLogical},
      {"Related to Accident", kText, 4}, {"Nature of Accident", kText, 25},
      {"Same or Similar Symptoms", kLogical}, {"Emergency", kLogical}, {"EPSDT", kLogical},
      {"Family Planning", kLogical}, {"Outside Lab Work", kLogical}, {"Lab Charges", kFloat},
      {"Date of Injury/Illness", kText, 10}, {"Date First Consulted", kDate},
      {"Date Unable to Work From", kText, 10}, {"Date Unable to Work To", kText, 10},
      {"Date Tot Disability From", kText, 10}, {"Date Tot Disability To", kText, 10},
      {"Date Part Disability From", kText, 10}, {"Date Part Disability To", kText, 10},
      {"Hospital Date From", kText, 10}, {"Hospital Date To", kText, 10},
      {"Prior Authorization No", kText, 25}, {"Death Indicator", kText, 32},
      {"Illness Indicator", kText, 7}, {"Accident State", kText, 2},
      {"Date Similar Symptoms", kText, 10}, {"Medicaid Resubmission No", kText, 12},
      {"Medicaid Original Ref No", kText, 18}, {"Local Use A", kText, 20},
      {"Local Use B", kText, 50}, {"Champus Nonavailability", kText, 31},
      {"Champus Branch of Service", kText, 21}, {"Champus Sponsor Grade", kText, 2},
      {"Champus Sponsor Status", kText, 24}, {"Champus Special Program", kText, 3},
      {"Champus Card Start Date", kDate}, {"Champus Termination Date", kDate},
      {"Return to Work Indicator", kText, 11}, {"Workers Percent Disabled", kText, 3},
      {"Diagnosis 1", kText, 10}, {"Diagnosis 2", kText, 10}, {"Diagnosis 3", kText, 10},
      {"Diagnosis 4", kText, 10}, {"Last Xray Date", kDate}, {"Level of Subluxation", kText, 15},
      {"EMC Notes", kMemo}, {"Visit Series ID", kText, 1}, {"Visit Series Counter", kFloat},
      {"Last Visit Date", kDate}, {"Authorized No of Visits", kFloat},
      {"Visit Authorization No", kText, 20}, {"Treatment Auth Through", kDate},
      {"Attorney", kText, 5}, {"Referring Provider", kText, 5}, {"Assigned Provider", kText, 5},
      {"Referral Source", kText, 5}, {"Billing Code", kText, 2}, {"Price Code", kText, 1},
      {"Indicator 1", kText, 10}, {"Date Created", kDate}, {"Cash Case", kLogical},
      {"Case Closed", kLogical}, {"Other Arrangements", kText, 4}, {"Extra 1", kText, 10},
      {"Extra 2", kText, 10}, {"Extra 3", kText, 40}, {"Extra 4", kText, 40},
      {"Primary Care Provider", kText, 5}, {"Date Last Seen PCP", kDate},
      {"Annual Deductible", kFloat}, {"User Code", kText, 10}, {"Treatment Months/Years", kText, 3},
      {"No Treatments-Month", kText, 2}, {"Nature of Condition", kText, 1},
      {"Date of Manifestation", kDate}, {"Complication Ind", kText, 1},
      {"Radiographs enclosed", kInteger}, {"Prosthesis", kLogical},
      {"Date of Prior Placement", kDate}, {"Reason for replacement", kText, 30},
      {"Orthodontics", kLogical}, {"Date Treatment Start", kDate},
      {"Date Appliances Placed", kDate}, {"Length of Treatment", kInteger},
      {"Medical Plan Coverage", kLogical}, {"Eligibility Verified", kText, 1},
      {"Eligibility Verified Date", kDate}, {"Eligibility ID Number", kText, 5},
      {"Eligibility Verifier", kText, 3}, {"Policy Type", kText, 1},
      {"PC Claim Number 1", kText, 35}, {"PC Claim Number 2", kText, 35},
      {"PC Claim Number 3", kText, 35}, {"Referral Date", kDate}, {"Pregnancy Indicator", kLogical},
      {"Estimated Date of Birth", kDate}, {"Prescription Date", kDate}, {"Last worked Date", kDate},
      {"Date assumed care", kDate}, {"Date relinquished care", kDate},
      {"Service Authorization Exception Code", kText, 30}, {"Report type code", kText, 2},
      {"Report transmission code", kText, 2}, {"Homebound indicator", kLogical},
      {"IDE Number", kText, 30}, {"Supervising Provider", kText, 5},
      {"Attachment Control Number", kText, 20}, {"Deductible Met", kLogical}, {"Notes", kMemo},
      {"Date Modified", kDateTime}, {"Comment", kMemo}, {"Assignment_Indicator", kText, 1},
      {"Care_Plan_Oversight_Number", kText, 10}, {"Hospice_Number", kText, 10},
      {"EPSDT_Code_1", kText, 2}, {"EPSDT_Code_2", kText, 2}, {"EPSDT_Code_3", kText, 2},
      {"Medicaid_Referral_Access_Number", kText, 15}, {"Demonstration_Code", kInteger},
      {"CLIA_Number", kText, 10}, {"Mammography_Certification", kText, 10},
      {"Insurance_Type_Code", kInteger}, {"Timely_Filing_Indicator", kText, 3},
      {"Code_Category", kText, 2}, {"Certification_Code_Applies", kLogical},
      {"Condition_Indicator", kText, 15}, {"Discipline_Type_Code", kText, 2},
      {"Total_Visits_Rendered", kInteger}, {"Total_Visits_Projected", kInteger},
      {"Number_of_Visits", kInteger}, {"Frequency_Period", kText, 2}, {"Frequency_Count", kInteger},
      {"Duration", kInteger}, {"Number_of_Units", kInteger}, {"Pattern_Code", kText, 2},
      {"Time_Code", kText, 1}, {"Diagnosis_Code5", kText, 10}, {"Diagnosis_Code6", kText, 10},
      {"Diagnosis_Code7", kText, 10}, {"Diagnosis_Code8", kText, 10},
      {"Diagnosis_Code1_POA", kText, 1}, {"Diagnosis_Code2_POA", kText, 1},
      {"Diagnosis_Code3_POA", kText, 1}, {"Diagnosis_Code4_POA", kText, 1},
      {"Diagnosis_Code5_POA", kText, 1}, {"Diagnosis_Code6_POA", kText, 1},
      {"Diagnosis_Code7_POA", kText, 1}, {"Diagnosis_Code8_POA", kText, 1},
      {"Operating_Provider", kText, 5}, {"Other_Provider", kText, 5},
      {"Treatment_Authorization_63a", kText, 30}, {"Treatment_Authorization_63b", kText, 30},
      {"Treatment_Authorization_63c", kText, 30}, {"Primary_DCN_64a", kText, 26},
      {"Secondary_DCN_64b", kText, 26}, {"Tertiary_DCN_64c", kText, 26},
      {"Insured Relationship Code #1", kText, 2}, {"Insured Relationship Code #2", kText, 2},
      {"Insured Relationship Code #3", kText, 2}, {"Global_Coverage_End_Date", kDate},
      {"Global_Coverage_Start_Date", kDate}, {"Supervising_Provider_Type", kText, 1},
      {"Operating_Provider_Type", kText, 1}, {"Other_Provider_Type", kText, 1}
  };
  t.indexes = {
      {"PRIMARY", "CHART NUMBER;CASE NUMBER", true},
      {"IDXCHARTNUMBER", "CHART NUMBER"},
      {"IDXCASENUMBER", "CASE NUMBER"},
      {"IDXREFPROVIDER", "REFERRING PROVIDER;CHART NUMBER"},
      {"IDXREFSOURCE", "REFERRAL SOURCE;CHART NUMBER"},
      {"IDXFACILITY", "FACILITY;CHART NUMBER"},
      {"IDXCHARTDESCRIPTION", "CHART NUMBER;DESCRIPTION"},
      {"IDXGUARANTOR", "GUARANTOR"},
      {"IDXINSCARRIER1", "INSURANCE CARRIER #1"},
      {"IDXINSCARRIER2", "INSURANCE CARRIER #2"},
      {"IDXINSCARRIER3", "INSURANCE CARRIER #3"},
  };
  return t;
}

// Patients, guarantors and insureds alike, by chart number.
TableDef PatientsTable() {
  TableDef t{"qzpat", {}, {}};
  t.fields = {
      {"Chart Number", kText, 8}, {"Last Name", kText, 20}, {"First Name", kText, 15},
      {"Middle Initial", kText, 1}, {"Street 1", kText, 30}, {"Street 2", kText, 30},
      {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10}, {"Phone 1", kText, 13},
      {"Phone 2", kText, 13}, {"Phone 3", kText, 13}, {"Phone 4", kText, 13},
      {"Phone 5", kText, 13}, {"Social Security Number", kText, 11},
      {"Signature on File", kLogical}, {"Patient Type", kText, 9}, {"Patient ID #2", kText, 15},
      {"Sex", kText, 6}, {"Date of Birth", kDate}, {"Assigned Provider", kText, 5},
      {"Country", kText, 10}, {"Date of Last Payment", kDate}, {"Last Payment Amount", kFloat},
      {"Patient Reference Balance", kFloat}, {"Date Created", kDate},
      {"Employment Status", kText, 12}, {"Employer", kText, 5}, {"Employee Location", kText, 6},
      {"Employee Retirement Date", kDate}, {"Work Phone", kText, 13}, {"Work Extension", kText, 4},
      {"SOF Date", kDate}, {"Billing Code", kText, 2}, {"Patient Indicator", kText, 10},
      {"User Code", kText, 10}, {"Unique Health ID", kText, 10}, {"EMail", kText, 35},
      {"Date Modified", kDateTime}, {"Contact Phone 1", kText, 13}, {"Contact Phone 2", kText, 13},
      {"Contact Name", kText, 40}, {"Weight", kFloat}, {"Weight Units", kText, 2},
      {"Flag", kInteger}, {"Inactive", kLogical}, {"Last Patient Payment Date", kDate},
      {"Last Patient Payment Amount", kFloat}, {"Payment Plan", kText, 3},
      {"In Collections", kLogical}, {"Followed Plan", kLogical}, {"EntityType", kInteger}
  };
  t.indexes = {
      {"PRIMARY", "CHART NUMBER", true},
      {"ASSIGNED PROVIDER", "ASSIGNED PROVIDER"},
      {"IDXNAME", "LAST NAME;FIRST NAME"},
      {"IDXPATID", "PATIENT ID #2"},
      {"FULL NAME", "LAST NAME;FIRST NAME;MIDDLE INITIAL;CHART NUMBER"},
      {"SSN", "SOCIAL SECURITY NUMBER"},
  };
  return t;
}

// Insurance carriers.
TableDef CarriersTable() {
  TableDef t{"qzins", {}, {}};
  t.fields = {
      {"Code", kText, 5}, {"Name", kText, 45}, {"Street 1", kText, 30}, {"Street 2", kText, 30},
      {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10}, {"Phone", kText, 13},
      {"Extension", kText, 4}, {"Fax", kText, 13}, {"Contact", kText, 20},
      {"Practice ID Number", kText, 15}, {"Plan Name", kText, 30}, {"Type", kText, 17},
      {"Procedure Code Set", kText, 1}, {"Diagnosis Code Set", kText, 1},
      {"Signature on File", kText, 17}, {"Delay Secondary Billing", kLogical},
      {"Default Billing Method", kText, 10}, {"EMC Receiver", kText, 5},
      {"EMC Payor Number", kText, 15}, {"EMC Sub ID", kText, 15}, {"EMC Extra 1", kText, 15},
      {"EMC Extra 2", kText, 15}, {"ETS Record Code", kText, 2},
      {"Default Payment Code", kText, 10}, {"Default Write Off Code", kText, 10},
      {"Default Withhold Code", kText, 10}, {"Default Deductible Code", kText, 10},
      {"Indicator", kText, 5}, {"Print PINs on Ins Form", kText, 1}, {"User Code", kText, 10},
      {"Date Created", kDate}, {"Physician Signature on File", kText, 17},
      {"Insured Signature on File", kText, 17}, {"Carrier ID number", kText, 10},
      {"Health Plan Identifier", kText, 10}, {"Date Modified", kDateTime}, {"Inactive", kLogical},
      {"IOD", kText, 15}, {"EMC Max Transactions", kInteger}, {"Default Take Back Code", kText, 10},
      {"Insurance Class", kText, 5}, {"Biller_Code", kText, 15},
      {"Complimentary_Crossover", kLogical}, {"EVPayerID", kInteger}, {"Submitter_ID", kText, 20},
      {"EliPayerID", kText, 20}, {"ClePayerID", kText, 20}, {"PayerType", kText, 20},
      // Null in older records, which the claim file treats as true.
      {"NPIONLY", kLogical}
  };
  t.indexes = {
      {"PRIMARY", "CODE", true},
      {"IDXNAME", "NAME"},
      {"IDXIOD", "IOD"},
  };
  return t;
}

// The fields every provider record has, the practice's own and those from
// outside alike, in stored order.
std::vector<FieldDef> ProviderFields() {
  return {
      {"Code", kText, 5}, {"Last Name", kText, 20}, {"First Name", kText, 15},
      {"Middle Initial", kText, 1}, {"Credentials", kText, 10}, {"Street 1", kText, 30},
      {"Street 2", kText, 30}, {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10},
      {"Phone", kText, 13}, {"Fax", kText, 13}, {"SSN or Fed Tax ID", kText, 11},
      {"Federal Tax ID Indicator", kLogical}, {"License Number", kText, 15},
      {"Signature on File", kLogical}, {"Medicare PIN", kText, 20}, {"Medicaid PIN", kText, 20},
      {"Champus PIN", kText, 20}, {"Blue Cross/Shield PIN", kText, 20},
      {"Commercial PIN", kText, 20}, {"Group PIN", kText, 20}, {"HMO PIN", kText, 20},
      {"PPO PIN", kText, 20}, {"Medicare Group ID", kText, 20}, {"Medicaid Group ID", kText, 20},
      {"BC/BS Group ID", kText, 20}, {"Other Group ID", kText, 20}, {"EMC ID", kText, 5},
      {"Medicare Particp Provider", kLogical}, {"UPIN", kText, 20}, {"Extra 1", kText, 10},
      {"Extra 2", kText, 10}, {"Specialty", kText, 20}, {"Security Level", kInteger},
      {"SB Number", kText, 2}, {"SB Report File", kText, 10}, {"SOF Date", kDate},
      {"User Code", kText, 10}, {"Date Created", kDate}, {"TAT Number", kText, 11},
      {"CLIA Number", kText, 10}, {"National Provider Identifier", kText, 15},
      {"DEA Registration", kText, 20}, {"EMail", kText, 35}, {"Office", kText, 13},
      {"Cell", kText, 13}, {"Date Modified", kDateTime}, {"Inactive", kLogical},
      {"EntityType", kInteger}
  };
}

// The index set of both provider tables.
std::vector<IndexDef> ProviderIndexes() {
  return {
      {"PRIMARY", "CODE", true},
      {"IDXNAME", "LAST NAME;FIRST NAME"},
  };
}

// The practice's own providers: every provider field, then their own.
TableDef ProvidersTable() {
  TableDef t{"qzphy", ProviderFields(), ProviderIndexes()};
  const std::vector<FieldDef> own = {
      {"Hospice_Employee", kLogical}, {"Payee_Number", kText, 15},
      {"Taxonomy_Code", kText, 10}, {"Class", kText, 5}, {"Mammography_Cert_Num", kText, 10},
      {"Care_Plan_Oversight_Number", kText, 10}, {"Process Eligibility", kLogical},
      {"Enrolled", kInteger}
  };
  t.fields.insert(t.fields.end(), own.begin(), own.end());
  return t;
}

// Referring, primary care and supervising providers from outside the practice.
TableDef ReferringProvidersTable() {
  return TableDef{"qzrph", ProviderFields(), ProviderIndexes()};
}

// The address book: facilities, laboratories, employers, attorneys.
TableDef AddressesTable() {
  TableDef t{"qzadd", {}, {}};
  t.fields = {
      {"Code", kText, 5}, {"Name", kText, 30}, {"Street 1", kText, 30}, {"Street 2", kText, 30},
      {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10}, {"Phone", kText, 13},
      {"Extension", kText, 4}, {"Fax", kText, 13}, {"Contact", kText, 20}, {"ID", kText, 20},
      {"Type", kText, 18}, {"Extra 1", kText, 10}, {"Extra 2", kText, 10}, {"User Code", kText, 10},
      {"Date Created", kDate}, {"Date Modified", kDateTime}, {"EMail", kText, 35},
      {"Office", kText, 13}, {"Cell", kText, 13}, {"Identifier", kText, 10},
      {"Purchased_Services", kLogical}, {"Mammography_Certification", kText, 10},
      {"Entity_ID_Code", kText, 2}, {"National Provider Identifier", kText, 15}
  };
  t.indexes = {
      {"PRIMARY", "CODE", true},
      {"IDXNAME", "NAME"},
      {"IDXTYPE", "TYPE;NAME"},
  };
  return t;
}

// Procedure codes with their code sets and fees.
TableDef ProceduresTable() {
  TableDef t{"qzpro", {}, {}};
  t.fields = {
      {"Code 1", kText, 10}, {"Code 2", kText, 10}, {"Code 3", kText, 10}, {"Type", kText, 1},
      {"Description", kText, 40}, {"Type of Service", kText, 3},
      {"Default Place Service 1", kText, 2}, {"Default Place Service 2", kText, 2},
      {"Default Place Service 3", kText, 2}, {"Time To Do Procedure", kInteger},
      {"Insurance Category", kText, 1}, {"Patient Only Responsible", kLogical},
      {"Don't Print on Insurance", kText, 20}, {"Only Print on Insurance", kText, 20},
      {"Cost of Service/Product", kFloat}, {"Medicare Allowed Amount", kFloat},
      {"Amount A", kFloat}, {"Amount B", kFloat}, {"Amount C", kFloat}, {"Amount D", kFloat},
      {"Amount E", kFloat}, {"Amount F", kFloat}, {"Amount G", kFloat}, {"Amount H", kFloat},
      {"Amount I", kFloat}, {"Amount J", kFloat}, {"Amount K", kFloat}, {"Amount L", kFloat},
      {"Amount M", kFloat}, {"Amount N", kFloat}, {"Amount O", kFloat}, {"Amount P", kFloat},
      {"Amount Q", kFloat}, {"Amount R", kFloat}, {"Amount S", kFloat}, {"Amount T", kFloat},
      {"Amount U", kFloat}, {"Amount V", kFloat}, {"Amount W", kFloat}, {"Amount X", kFloat},
      {"Amount Y", kFloat}, {"Amount Z", kFloat}, {"Account Code", kText, 4}, {"Taxable", kLogical},
      {"Inactive", kLogical}, {"Adjustment Amount Negativ", kLogical},
      {"Default Modifiers", kText, 16}, {"PrePayment", kLogical}, {"Default Modifier 1", kText, 2},
      {"Default Modifier 2", kText, 2}, {"Default Modifier 3", kText, 2},
      {"Default Modifier 4", kText, 2}, {"User Code", kText, 10}, {"Date Created", kDate},
      {"Approved", kLogical}, {"Recall Code", kLogical}, {"Valid Surfaces", kText, 7},
      {"Revenue Code", kText, 10}, {"Tax Rate", kFloat}, {"Date Modified", kDateTime},
      {"Purchased Service", kLogical}, {"Default Units", kInteger}, {"Purchased_Service", kLogical},
      {"National_Drug_Code", kText, 11}, {"Code_ID_Qualifier", kText, 2}
  };
  t.indexes = {
      {"PRIMARY", "CODE 1", true},
      {"IDXTYPE", "TYPE;CODE 1"},
      {"IDXDESCRIPTION", "DESCRIPTION"},
  };
  return t;
}

// Diagnosis codes with their code sets.
TableDef DiagnosesTable() {
  TableDef t{"qzdia", {}, {}};
  t.fields = {
      {"Code 1", kText, 10}, {"Code 2", kText, 10}, {"Code 3", kText, 10},
      {"Description", kText, 100}, {"Template", kText, 10}, {"User Code", kText, 10},
      {"Date Created", kDate}
  };
  t.indexes = {
      {"PRIMARY", "CODE 1", true},
  };
  return t;
}

// Provider numbers per carrier. "Type" says whose number a row holds: "P" a
// provider of the practice, "R" a referring provider, "F" a facility.
TableDef ProviderNumbersTable() {
  TableDef t{"qzpins", {}, {}};
  t.fields = {
      {"Insurance Code", kText, 5}, {"Provider Code", kText, 5}, {"Pin Number", kText, 25},
      {"Group ID", kText, 25}, {"Date Modified", kDateTime}, {"Pin_Qualifier", kText, 2},
      {"Group_Qualifier", kText, 2}, {"Type", kText, 2}
  };
  t.indexes = {
      {"IDXINSPROV", "INSURANCE CODE;PROVIDER CODE"},
      {"IDXPROVINS", "PROVIDER CODE;INSURANCE CODE"},
  };
  return t;
}

// The practice record; one record.
TableDef PracticeRecordTable() {
  TableDef t{"qzpra", {}, {}};
  t.fields = {
      {"Practice Name", kText, 30}, {"Street 1", kText, 30}, {"City", kText, 20},
      {"State", kText, 2}, {"Zip Code", kText, 10}, {"Phone", kText, 13},
      {"Federal Tax ID", kText, 15}, {"Practice Type", kText, 15}, {"Extra 1", kText, 30},
      {"Street 2", kText, 30}, {"Extension", kText, 4}, {"Fax", kText, 13}, {"Extra 2", kText, 30},
      {"Date Modified", kDateTime}, {"EntityType", kInteger},
      {"National Provider Identifier", kText, 15}, {"CM_Username", kText, 20},
      {"CM_Password", kText, 30}, {"Enroll_Practice_Type", kInteger},
      {"Is_Associated_With_BS", kInteger}, {"Claim_Scrubbing_Contact_Name", kText, 80},
      {"Claim_Scrubbing_Contact_Email", kText, 80}, {"Practice_ID", kText, 38},
      {"Has_Claim_Scrubbing", kInteger}
  };
  return t;
}

// The billing service that submits for the practice; one record, whose
// "Practice Name" is empty when there is none.
TableDef BillingServiceTable() {
  TableDef t{"qzbsp", {}, {}};
  t.fields = {
      {"Practice Name", kText, 30}, {"Phone", kText, 13}, {"Street 1", kText, 30},
      {"Street 2", kText, 30}, {"City", kText, 20}, {"State", kText, 2}, {"Zip Code", kText, 10},
      {"Extension", kText, 4}, {"Fax", kText, 13}, {"Practice Type", kText, 15},
      {"Federal Tax ID", kText, 15}, {"Extra 1", kText, 30}, {"Extra 2", kText, 30},
      {"Date Modified", kDateTime}, {"EntityType", kInteger}
  };
  return t;
}

// Remittance adjustments per claim: one row per claim, six adjustment groups
// of six reasons each.
TableDef ClaimRemittanceTable() {
  TableDef t{"qzERC", {}, {}};
  t.fields = {{"Claim Number", kInteger}, {"Chart Number", kText, 8}};
  // "1 Group Code", "1 Reason Code 1", "1 Amount 1", "1 Units 1", ...,
  // "6 Units 6": 114 fields.
  for (int group = 1; group <= 6; ++group) {
    const std::string g = std::to_string(group) + " ";
    t.fields.push_back({g + "Group Code", kText, 2});
    for (int reason = 1; reason <= 6; ++reason) {
      const std::string r = " " + std::to_string(reason);
      t.fields.push_back({g + "Reason Code" + r, kText, 5});
      t.fields.push_back({g + "Amount" + r, kFloat});
      t.fields.push_back({g + "Units" + r, kFloat});
    }
  }
  t.fields.insert(t.fields.end(), {
      {"Adjudication Date", kDate}, {"Reimbursement Rate", kFloat},
      {"Remark Code 1", kText, 30}, {"Remark Code 2", kText, 30}, {"Remark Code 3", kText, 30},
      {"Remark Code 4", kText, 30}, {"Remark Code 5", kText, 30}, {"Discount Amount", kFloat},
      {"Per Day Limit", kFloat}, {"Tax", kFloat}, {"Pre-Tax Claim Total", kFloat},
      {"HCPCS Payable", kFloat}, {"ESRD Paid", kFloat},
      {"Professional Component Billed", kFloat}, {"Patient Responsible", kFloat},
      {"Coverage Amount", kFloat}, {"Patient Amount Paid", kFloat}, {"Payer Amount Paid", kFloat},
  });
  t.indexes = {
      {"IDXCLAIMNUMBER", "CLAIM NUMBER"},
  };
  return t;
}

// Remittance adjustments per service line, one row per adjustment group.
TableDef LineRemittanceTable() {
  TableDef t{"qzERT", {}, {}};
  t.fields = {
      {"Unique ID", kAutoInc}, {"Entry Number", kInteger}, {"Chart Number", kText, 8},
      {"Group Code", kText, 2}, {"Reason Code 1", kText, 5}, {"Amount 1", kFloat},
      {"Units 1", kFloat}, {"Reason Code 2", kText, 5}, {"Amount 2", kFloat}, {"Units 2", kFloat},
      {"Reason Code 3", kText, 5}, {"Amount 3", kFloat}, {"Units 3", kFloat},
      {"Reason Code 4", kText, 5}, {"Amount 4", kFloat}, {"Units 4", kFloat},
      {"Reason Code 5", kText, 5}, {"Amount 5", kFloat}, {"Units 5", kFloat},
      {"Reason Code 6", kText, 5}, {"Amount 6", kFloat}, {"Units 6", kFloat},
      {"Claim Number", kInteger}
  };
  t.indexes = {
      {"PRIMARY", "UNIQUE ID", true},
      {"IDXCLAIMNUMBER", "CLAIM NUMBER;ENTRY NUMBER"},
  };
  return t;
}

// Provider classes, which are also the provider groups.
TableDef ProviderClassesTable() {
  TableDef t{"qzpcl", {}, {}};
  t.fields = {
      {"ID", kText, 5}, {"Class_Name", kText, 45}, {"Description", kText, 100},
      {"Date_Created", kDate}, {"Date_Modified", kDateTime}, {"User_Code", kText, 10},
      {"National Provider Identifier", kText, 15}
  };
  t.indexes = {
      {"PRIMARY", "ID", true},
  };
  return t;
}

// Which payment pays which charge.
TableDef PaymentLinksTable() {
  TableDef t{"qzPAX", {}, {}};
  t.fields = {
      {"Payment Reference", kInteger}, {"Charge Reference", kInteger}, {"Payment Amount", kFloat},
      {"Who Paid", kText, 1}, {"Deposit ID", kInteger}
  };
  t.indexes = {
      {"PRIMARY", "PAYMENT REFERENCE;CHARGE REFERENCE"},
  };
  return t;
}

// Claim files the practice sends through the product's on-line claims service.
TableDef ClaimBatchesTable() {
  TableDef t{"qzclb", {}, {}};
  t.fields = {
      {"Run ID", kText, 38}, {"Count", kInteger}, {"Claim Filename", kText, 256},
      {"Claim Body", kBlob}, {"Run Status", kInteger}
  };
  return t;
}

// Claim changes returned by the on-line claims service, one record per file.
TableDef ClaimChangeLogTable() {
  TableDef t{"QZCLC", {}, {}};
  t.fields = {
      {"Change ID", kText, 38}, {"Filename", kText, 256}, {"Processed", kLogical},
      {"Processed By User", kText, 15}, {"Date Received", kDateTime}, {"Date Processed", kDateTime},
      {"Count", kInteger}, {"Body", kBlob}
  };
  return t;
}

// The single field changes of a claim change file.
TableDef ClaimChangeDetailsTable() {
  TableDef t{"QZCLD", {}, {}};
  t.fields = {
      {"Unique ID", kText, 38}, {"Change ID", kText, 38}, {"Claim ID", kInteger},
      {"Table Name", kText, 256}, {"Field Name", kText, 256}, {"Original Value", kText, 50},
      {"Change Value", kText, 50}, {"Change Date", kDateTime}, {"Changed By User", kText, 15},
      {"Post Date", kDateTime}, {"Post By User", kText, 15}, {"Status", kInteger},
      {"Message", kText, 1024}, {"Claims Manager Field Name", kText, 25},
      {"Responsible Payer", kInteger}
  };
  return t;
}

// Which claim of the practice a claim of the on-line service is.
TableDef ClaimMappingTable() {
  TableDef t{"QZCLM", {}, {}};
  t.fields = {
      {"Claim ID", kInteger}, {"File Name ID", kText, 50}, {"Primary Detail Data", kMemo},
      {"Secondary Detail Data", kMemo}, {"Tertiary Detail Data", kMemo}
  };
  return t;
}

// Responses of the on-line claims service.
TableDef TransmissionResponsesTable() {
  TableDef t{"QZTRR", {}, {}};
  t.fields = {
      {"Response ID", kText, 38}, {"Response", kMemo}
  };
  return t;
}

// Payment files of the on-line claims service.
TableDef PaymentLogTable() {
  TableDef t{"QZPLG", {}, {}};
  t.fields = {
      {"PaymentLog ID", kText, 38}, {"Filename", kText, 256}, {"Body", kBlob}
  };
  return t;
}

// Transmissions to the on-line claims service.
TableDef TransmissionBatchesTable() {
  TableDef t{"QZTRB", {}, {}};
  t.fields = {
      {"Transmission Batch ID", kText, 38}, {"Start Time", kDateTime}, {"End Time", kDateTime},
      {"Transmit Message", kText, 256}
  };
  return t;
}

// The files and messages of a transmission to the on-line claims service.
TableDef TransmissionComponentsTable() {
  TableDef t{"QZTRC", {}, {}};
  t.fields = {
      {"Transmission Component ID", kText, 38}, {"Transmission Batch ID", kText, 38},
      {"Component Type", kInteger}, {"Start Time", kDateTime}, {"End Time", kDateTime},
      {"Message", kText, 256}, {"Filename", kText, 256}, {"Transmission Status", kInteger},
      {"Claim Batch ID", kText, 38}, {"Payment Log ID", kText, 38}, {"Change ID", kText, 38},
      {"Electronic Remittance ID", kText, 38}, {"Response ID", kText, 38}
  };
  return t;
}

// Remittance files received through the on-line claims service.
TableDef ReceivedRemittanceTable() {
  TableDef t{"QZERA", {}, {}};
  t.fields = {
      {"Unique ID", kInteger}, {"ERA Filename", kText, 255}, {"Status", kInteger},
      {"Message", kText, 50}, {"Body", kBlob}, {"Date Created", kDateTime},
      {"Date Posted", kDateTime}
  };
  return t;
}

// Practice settings kept as typed values.
TableDef PracticeSettingsTable() {
  TableDef t{"QZPRS", {}, {}};
  t.fields = {
      {"Setting ID", kInteger}, {"Context", kInteger}, {"Sub Value", kInteger}, {"Type", kInteger},
      {"Value", kText, 255}
  };
  return t;
}

// Claim print and billing runs; a billed transaction carries its run's "Run ID".
TableDef PrintRunsTable() {
  TableDef t{"QZPRN", {}, {}};
  t.fields = {
      {"Run ID", kText, 38}, {"Run Status", kInteger}, {"Type", kInteger}, {"Date Run", kDateTime},
      {"Method", kInteger}, {"Date Printed", kDateTime}
  };
  return t;
}

// Claim state reported back by the on-line claims service.
TableDef ClaimUpdatesTable() {
  TableDef t{"QZCLU", {}, {}};
  t.fields = {
      {"Claim_Number", kInteger}, {"First_Date_of_Service", kDate}, {"Amount", kBcd},
      {"Payer_Type", kInteger}, {"Claim_Status", kInteger}, {"Message", kText, 256}
  };
  return t;
}

// Billing codes, by which the practice groups its claims.
TableDef BillingCodesTable() {
  TableDef t{"QZBCO", {}, {}};
  t.fields = {
      {"Code", kText, 2}, {"Description", kText, 20}, {"User Code", kText, 10},
      {"Date Created", kDate}, {"Date Modified", kDateTime}, {"Inactive", kLogical}
  };
  return t;
}

// The payer list of the on-line claims service.
TableDef EdiPayersTable() {
  TableDef t{"EDIPayers", {}, {}};
  t.fields = {
      {"ReceiverID", kInteger}, {"EVPayerID", kInteger}, {"PayerID", kText, 20},
      {"Description", kText, 255}, {"Flags", kInteger}, {"ServiceType", kInteger},
      {"RegionID", kInteger}, {"NotSupported", kInteger}, {"PayerType", kInteger}
  };
  return t;
}
// The password table of the sign-on: the dictionary users the program made,
// name and password enciphered. An enciphered text is twice as long as the
// plain one, so "User name" holds names of up to 32 characters and
// "Password" passwords of up to 40.
TableDef PasswordTable() {
  TableDef t{"qzpwd", {}, {}};
  t.fields = {
      {"User name", kText, 64}, {"Password", kText, 80},
      {"Date Created", kDateTime}, {"Date Modified", kDateTime},
  };
  t.indexes = {
      {"PRIMARY", "USER NAME", true},
  };
  return t;
}

// The security table: one record per person who signs on to the practice
// program. The claims program reads only "Code" and "Password".
TableDef SecurityTable() {
  TableDef t{"qzsec", {}, {}};
  t.fields = {
      {"Code", kText, 10}, {"Password", kText, 20}, {"Name", kText, 30},
      {"Security Level", kInteger}, {"Inactive", kLogical}, {"Date Created", kDate},
      {"Date Modified", kDateTime},
  };
  t.indexes = {
      {"PRIMARY", "CODE", true},
  };
  return t;
}

bool SameTableName(std::string_view a, std::string_view b) {
  auto base = [](std::string_view name) {
    if (name.size() >= 4) {
      std::string_view ext = name.substr(name.size() - 4);
      if (std::equal(ext.begin(), ext.end(), ".adt", [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == y;
          })) {
        name.remove_suffix(4);
      }
    }
    return name;
  };
  a = base(a);
  b = base(b);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

const std::vector<TableDef>& PracticeTables() {
  static const std::vector<TableDef> tables = {
      ReceiversTable(),
      OptionsTable(),
      ClaimsTable(),
      TransactionsTable(),
      CasesTable(),
      PatientsTable(),
      CarriersTable(),
      ProvidersTable(),
      ReferringProvidersTable(),
      AddressesTable(),
      ProceduresTable(),
      DiagnosesTable(),
      ProviderNumbersTable(),
      PracticeRecordTable(),
      BillingServiceTable(),
      ClaimRemittanceTable(),
      LineRemittanceTable(),
      ProviderClassesTable(),
      PaymentLinksTable(),
      ClaimBatchesTable(),
      ClaimChangeLogTable(),
      ClaimChangeDetailsTable(),
      ClaimMappingTable(),
      TransmissionResponsesTable(),
      PaymentLogTable(),
      TransmissionBatchesTable(),
      TransmissionComponentsTable(),
      ReceivedRemittanceTable(),
      PracticeSettingsTable(),
      PrintRunsTable(),
      ClaimUpdatesTable(),
      BillingCodesTable(),
      EdiPayersTable(),
      PasswordTable(),
      SecurityTable(),
  };
  return tables;
}

const TableDef* FindPracticeTable(std::string_view table_name) {
  for (const TableDef& table : PracticeTables()) {
    if (SameTableName(table.name, table_name)) return &table;
  }
  return nullptr;
}

const TableDef& CustomCaseDataTable() {
  // The ambulance fields are those the claim file reads for the transport
  // and certification segments; a practice may add fields of its own.
  static const TableDef table{
      "qzccd",
      {
          {"Chart Number", kText, 8}, {"Case Number", kInteger},
          {"Transportation", kLogical},      // the case is an ambulance transport
          {"HospAdmit", kLogical},           // admitted to hospital
          {"TransType", kText, 1},           // trip: "I", "R", "T" or "X"
          {"TransToFor", kText, 1},          // transport reason code, "A" to "E"
          {"PatientWeight", kInteger},       // pounds
          {"MilesTraveled", kInteger},
          {"OriginInfo", kText, 55}, {"DestinInfo", kText, 55},
          {"PurposeOfTrip", kText, 80}, {"PurposeOfStretcher", kText, 80},
          {"Stretcher", kLogical}, {"Restraints", kLogical}, {"Shock", kLogical},
          {"Hemorragh", kLogical}, {"Emergency", kLogical}, {"MedNecessary", kLogical},
          {"Services", kLogical}, {"BedConfinedBefore", kLogical}, {"BedConfinedAfter", kLogical},
      },
      {
          {"PRIMARY", "CHART NUMBER;CASE NUMBER", true},
      }};
  return table;
}

void CreatePracticeTables(Connection& connection) {
  for (const TableDef& table : PracticeTables()) connection.CreateTable(table);
}

}  // namespace emc::db
