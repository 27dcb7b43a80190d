/*
 * Fills an open practice database with a reproducible demo practice of receivers, providers,
 * carriers, procedures, diagnoses, patients, cases, claims and posted payer adjudications.
 * FillDemoPractice creates the custom case data table through a separate folder connection, then
 * runs DemoPractice::Fill inside one transaction and rolls everything back if any step throws.
 * Fill adds the reference tables first, then households with their cases, then claims whose
 * service lines, payments and remittances point back at the case and claim numbers the tables
 * assign. Every random value comes from one seeded Rng in a fixed order, so a given seed and claim
 * count always give the same rows. Adding, removing or reordering a draw changes every value drawn
 * after it.
 */
#include "practice_db/demo_practice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "practice_db/catalogue.h"

namespace emc::db {
namespace {

// ---------------------------------------------------------------------------
// Reference data

struct City {
  const char* name;
  const char* zip;  // five digits; some addresses get the four more
};

// Cities with their five-digit zip codes; a pick of one city gives a patient or referrer a
// matching city name and zip.
constexpr City kCities[] = {
    {"Indianapolis", "46201"}, {"Indianapolis", "46205"}, {"Indianapolis", "46220"},
    {"Indianapolis", "46226"}, {"Indianapolis", "46240"}, {"Indianapolis", "46254"},
    {"Carmel", "46032"},       {"Fishers", "46037"},      {"Noblesville", "46060"},
    {"Westfield", "46074"},    {"Zionsville", "46077"},   {"Brownsburg", "46112"},
    {"Avon", "46123"},         {"Franklin", "46131"},     {"Greenwood", "46142"},
    {"Plainfield", "46168"},   {"Shelbyville", "46176"},  {"Lebanon", "46052"},
    {"Anderson", "46011"},     {"Muncie", "47302"},
};

// Street names that StreetAddress appends to a random house number.
constexpr const char* kStreets[] = {
    "Maple Ave",     "Oak St",        "Washington St", "Meridian St",   "College Ave",
    "Keystone Ave",  "Allisonville Rd", "Michigan Rd", "Main St",       "Elm St",
    "Cedar Ln",      "Park Dr",       "Spring Mill Rd", "Emerson Ave",  "Shadeland Ave",
    "Fall Creek Pkwy", "Pleasant Run Pkwy", "Ditch Rd",  "Hague Rd",     "Lafayette Rd",
};

// Last names for households; all members of one household share the pick, and the first three
// letters start every chart number.
constexpr const char* kLastNames[] = {
    "Smith",    "Johnson",  "Williams", "Brown",    "Jones",    "Miller",   "Davis",
    "Wilson",   "Anderson", "Taylor",   "Thomas",   "Moore",    "Martin",   "Jackson",
    "Thompson", "White",    "Harris",   "Clark",    "Lewis",    "Robinson", "Walker",
    "Young",    "Allen",    "King",     "Wright",   "Scott",    "Hill",     "Green",
    "Adams",    "Baker",    "Nelson",   "Carter",   "Mitchell", "Roberts",  "Turner",
    "Phillips", "Campbell", "Parker",   "Evans",    "Edwards",  "Collins",  "Stewart",
    "Morris",   "Murphy",   "Cook",     "Rogers",   "Morgan",   "Cooper",   "Peterson",
    "Reed",     "Bailey",   "Bell",     "Kelly",    "Howard",   "Ward",     "Cox",
    "Richardson", "Wood",   "Watson",   "Brooks",
};

// First names for male patients; every entry has at least two letters, which NewPerson needs for
// the chart prefix.
constexpr const char* kMaleNames[] = {
    "James",  "John",    "Robert", "Michael", "William", "David",   "Richard", "Joseph",
    "Thomas", "Charles", "Daniel", "Matthew", "Anthony", "Mark",    "Donald",  "Steven",
    "Paul",   "Andrew",  "Joshua", "Kenneth", "Kevin",   "Brian",   "George",  "Edward",
    "Ronald", "Timothy", "Jason",  "Jeffrey", "Ryan",    "Jacob",
};

// First names for female patients, picked the same way as the male list.
constexpr const char* kFemaleNames[] = {
    "Mary",     "Patricia", "Jennifer", "Linda",   "Elizabeth", "Barbara",  "Susan",
    "Jessica",  "Sarah",    "Karen",    "Nancy",   "Lisa",      "Betty",    "Margaret",
    "Sandra",   "Ashley",   "Kimberly", "Emily",   "Donna",     "Michelle", "Dorothy",
    "Carol",    "Amanda",   "Melissa",  "Deborah", "Stephanie", "Rebecca",  "Sharon",
    "Laura",    "Cynthia",
};

// Exactly 18 letters: the draws of middle initials use Below(18), so changing the length of this
// string means changing those calls too.
constexpr const char* kMiddleInitials = "ABCDEFGHJKLMNPRSTW";

// One diagnosis code and its text; cases hold pointers into the tables below, so the tables must
// outlive every CaseInfo.
struct Diagnosis {
  const char* code;
  const char* description;
};

// ICD-9 codes by the kind of patient they suit.
constexpr Diagnosis kAdultDiagnoses[] = {
    {"401.9", "Essential hypertension, unspecified"},
    {"250.00", "Diabetes mellitus type II without complication"},
    {"272.4", "Other and unspecified hyperlipidemia"},
    {"530.81", "Esophageal reflux"},
    {"724.2", "Lumbago"},
    {"719.46", "Pain in joint, lower leg"},
    {"784.0", "Headache"},
    {"780.79", "Other malaise and fatigue"},
    {"786.2", "Cough"},
    {"466.0", "Acute bronchitis"},
    {"462", "Acute pharyngitis"},
    {"477.9", "Allergic rhinitis, cause unspecified"},
    {"244.9", "Unspecified acquired hypothyroidism"},
    {"311", "Depressive disorder, not elsewhere classified"},
    {"300.00", "Anxiety state, unspecified"},
    {"278.00", "Obesity, unspecified"},
    {"599.0", "Urinary tract infection, site not specified"},
    {"692.9", "Contact dermatitis, unspecified cause"},
    {"078.10", "Viral warts, unspecified"},
    {"706.2", "Sebaceous cyst"},
    {"380.4", "Impacted cerumen"},
    {"V70.0", "Routine general medical examination"},
    {"V04.81", "Need for prophylactic vaccination, influenza"},
};

// Diagnoses for patients over 65. Codes shared with the adult list appear once in the diagnosis
// table because AddDiagnoses merges them by code.
constexpr Diagnosis kSeniorDiagnoses[] = {
    {"401.9", "Essential hypertension, unspecified"},
    {"250.00", "Diabetes mellitus type II without complication"},
    {"272.4", "Other and unspecified hyperlipidemia"},
    {"428.0", "Congestive heart failure, unspecified"},
    {"427.31", "Atrial fibrillation"},
    {"715.16", "Osteoarthrosis, localized, primary, lower leg"},
    {"496", "Chronic airway obstruction, not elsewhere classified"},
    {"285.9", "Anemia, unspecified"},
    {"244.9", "Unspecified acquired hypothyroidism"},
    {"780.79", "Other malaise and fatigue"},
    {"V04.81", "Need for prophylactic vaccination, influenza"},
};

// Diagnoses for patients aged 1 to 17. The list has eight entries, enough for the up to four
// distinct picks that AddCase makes.
constexpr Diagnosis kChildDiagnoses[] = {
    {"V20.2", "Routine infant or child health check"},
    {"382.9", "Unspecified otitis media"},
    {"460", "Acute nasopharyngitis"},
    {"034.0", "Streptococcal sore throat"},
    {"493.90", "Asthma, unspecified"},
    {"691.8", "Other atopic dermatitis and related conditions"},
    {"786.2", "Cough"},
    {"V04.81", "Need for prophylactic vaccination, influenza"},
};

// How Services uses a procedure: one new-patient or established visit starts each claim,
// preventive visits replace it sometimes, ancillary services fill the other lines.
enum class ProcedureKind { kNewVisit, kVisit, kPreventive, kAncillary };

// One fee schedule entry; the fee is the charge for one unit, and Medicare's allowed amount is
// derived from it at 80 percent.
struct Procedure {
  const char* code;
  const char* description;  // at most 30 characters: the line keeps it too
  double fee;
  const char* type_of_service;
  ProcedureKind kind;
};

// The procedure table of the practice. There are 19 ancillary entries, more than the seven extra
// lines a claim can hold, so the distinct-pick loop in Services always ends.
constexpr Procedure kProcedures[] = {
    {"99202", "Office visit new pt level 2", 92.00, "1", ProcedureKind::kNewVisit},
    {"99203", "Office visit new pt level 3", 135.00, "1", ProcedureKind::kNewVisit},
    {"99204", "Office visit new pt level 4", 206.00, "1", ProcedureKind::kNewVisit},
    {"99212", "Office visit est pt level 2", 58.00, "1", ProcedureKind::kVisit},
    {"99213", "Office visit est pt level 3", 95.00, "1", ProcedureKind::kVisit},
    {"99214", "Office visit est pt level 4", 140.00, "1", ProcedureKind::kVisit},
    {"99215", "Office visit est pt level 5", 190.00, "1", ProcedureKind::kVisit},
    {"99392", "Preventive visit est age 1-4", 140.00, "1", ProcedureKind::kPreventive},
    {"99395", "Preventive visit est 18-39", 160.00, "1", ProcedureKind::kPreventive},
    {"99396", "Preventive visit est 40-64", 175.00, "1", ProcedureKind::kPreventive},
    {"99397", "Preventive visit est 65 and up", 190.00, "1", ProcedureKind::kPreventive},
    {"36415", "Routine venipuncture", 12.00, "5", ProcedureKind::kAncillary},
    {"81002", "Urinalysis, dipstick", 8.00, "5", ProcedureKind::kAncillary},
    {"85025", "Complete blood count", 25.00, "5", ProcedureKind::kAncillary},
    {"80053", "Comprehensive metabolic panel", 38.00, "5", ProcedureKind::kAncillary},
    {"80061", "Lipid panel", 35.00, "5", ProcedureKind::kAncillary},
    {"83036", "Hemoglobin A1c", 28.00, "5", ProcedureKind::kAncillary},
    {"84443", "Thyroid stimulating hormone", 45.00, "5", ProcedureKind::kAncillary},
    {"87880", "Rapid strep test", 22.00, "5", ProcedureKind::kAncillary},
    {"93000", "Electrocardiogram with report", 65.00, "1", ProcedureKind::kAncillary},
    {"71020", "Chest x-ray, two views", 80.00, "4", ProcedureKind::kAncillary},
    {"94010", "Spirometry", 55.00, "1", ProcedureKind::kAncillary},
    {"90658", "Influenza vaccine", 18.00, "1", ProcedureKind::kAncillary},
    {"G0008", "Influenza vaccine administration", 22.00, "1", ProcedureKind::kAncillary},
    {"90471", "Immunization administration", 25.00, "1", ProcedureKind::kAncillary},
    {"96372", "Injection, IM or SC", 28.00, "1", ProcedureKind::kAncillary},
    {"69210", "Removal of impacted ear wax", 60.00, "2", ProcedureKind::kAncillary},
    {"17110", "Destruction of benign lesions", 110.00, "2", ProcedureKind::kAncillary},
    {"11100", "Skin biopsy, single lesion", 120.00, "2", ProcedureKind::kAncillary},
    {"20610", "Drain or inject major joint", 95.00, "2", ProcedureKind::kAncillary},
};

// One insurance carrier: its codes, address, electronic receiver, the qualifier used for provider
// numbers and the prefix of group numbers on employer plans.
struct Carrier {
  const char* code;
  const char* name;
  const char* plan;
  const char* type;
  const char* payer_number;
  const char* receiver;
  const char* street;
  const char* city;
  const char* zip;
  const char* pin_qualifier;
  const char* group_prefix;  // group numbers of the carrier's employer plans
};

// Indexes into kCarriers; the order must match kCarriers, kTakesCrossoversItself and
// kCarrierStates, which are all indexed by the same number.
enum CarrierIndex { kMedicare, kMedicaid, kAetna, kAnthem, kCigna, kUnited, kSupplement };

// Seven carriers, one per CarrierIndex value. Only the sixth uses the other receiver, so its
// claims never go out with those for RIR1.
constexpr Carrier kCarriers[] = {
    {"MCR", "Medicare Part B of Indiana", "Medicare Part B", "Medicare", "00630", "RIR1",
     "8115 Knue Rd", "Indianapolis", "462500000", "1C", ""},
    {"MCD", "Indiana Medicaid", "Indiana Health Coverage", "Medicaid", "IHCP0", "RIR1",
     "950 N Meridian St", "Indianapolis", "462044200", "1D", ""},
    {"AET", "Aetna", "Aetna Choice POS II", "Commercial", "60054", "RIR1", "151 Farmington Ave",
     "Hartford", "061560001", "G2", "086"},
    {"ANT", "Anthem Blue Cross and Blue Shield", "Anthem Blue Access PPO", "Blue Cross/Shield",
     "00130", "RIR1", "120 Monument Cir", "Indianapolis", "462045000", "1B", "170"},
    {"CIG", "Cigna", "Cigna Open Access Plus", "PPO", "62308", "RIR1", "900 Cottage Grove Rd",
     "Bloomfield", "060020001", "G2", "330"},
    {"UHC", "UnitedHealthcare", "UnitedHealthcare Choice Plus", "HMO", "87726", "HPX1",
     "185 Asylum St", "Hartford", "061030001", "G2", "704"},
    {"MSP", "Anthem Medicare Supplement", "Medicare Supplement Plan F", "Group", "00131",
     "RIR1", "120 Monument Cir", "Indianapolis", "462045000", "1B", "MS"},
};

// The Medicare supplement receives Medicare's claims from Medicare itself
// (its "Complimentary_Crossover" is set): a Medicare claim of a case that
// names it as second payer carries no other-payer loops.
constexpr bool kTakesCrossoversItself[] = {false, false, false, false, false, false, true};

// The laboratory from which the practice buys the tests it sends out.
constexpr const char* kReferenceLab = "LAB01";

// The code of the practice's supervising physician among the outside
// providers ("qzrph").
constexpr const char* kSupervisor = "JMSUP";

// The nurse practitioner, whose cases name a supervising physician.
constexpr const char* kNursePractitioner = "TBW";

// The carrier states are read by the claim file (Illinois Medicaid gets a
// pay-to loop), so every carrier above lies in its own state.
constexpr const char* kCarrierStates[] = {"IN", "IN", "CT", "IN", "CT", "CT", "IN"};

// ---------------------------------------------------------------------------
// Helpers

// The demo's only source of randomness. std::mt19937_64 yields the same
// sequence on every platform; the distributions of <random> do not, so the
// ranges are taken from the raw numbers here. Draws are made in an order the
// language fixes (statements, braced lists), never as two arguments of one
// call, whose order a compiler may choose.
class Rng {
 public:
  // The seed comes from DemoPracticeOptions; the same seed always replays the same sequence of
  // draws.
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  // 0 .. n-1
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  // Inclusive on both ends: Between(1, 4) is 1 plus Below(4), so one of 1, 2, 3 or 4.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // True for percent of the 100 possible values: Chance(40) holds when Below(100) is 0 to 39.
  bool Chance(int percent) { return Below(100) < percent; }
  // Each character is one draw of Below(10), so a call for four digits consumes four numbers of
  // the sequence.
  std::string Digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + Below(10));
    return text;
  }
  // Takes a real array so that N is its length; the returned reference points into the static
  // table, never into a copy.
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  // The only state of the generator; each draw advances it by one number.
  std::mt19937_64 engine_;
};

// A National Provider Identifier: "1" or "2", eight digits and the Luhn
// check digit over the prefix 80840 that the identifier standard adds.
std::string MakeNpi(Rng& rng, char first) {
  // Nine digits: the given leading digit and eight random ones.
  std::string base = std::string(1, first) + rng.Digits(8);
  // The check digit is computed over the prefix and the nine digits together, but only the nine
  // digits and the check digit are returned.
  std::string payload = "80840" + base;
  int sum = 0;
  // Walking from the right, every second digit is doubled starting with the rightmost payload
  // digit, because the check digit will take the rightmost place.
  bool twice = true;  // the check digit will stand right of the payload
  for (auto it = payload.rbegin(); it != payload.rend(); ++it) {
    int d = *it - '0';
    if (twice) {
      d *= 2;
      // A doubled digit above 9 adds its digit sum: 7 doubled is 14, which counts as 5.
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  // The check digit brings the sum up to a multiple of ten: a sum of 67 gives 3, a sum of 70 gives
  // 0 because of the final modulo.
  return base + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Only the last four digits are random; the area code defaults to 317 and carriers pass 800.
std::string Phone(Rng& rng, const char* area = "317") {
  return std::string("(") + area + ")555-" + rng.Digits(4);
}

std::string Zip(Rng& rng, const char* zip5) {
  // Forty in a hundred addresses get a nine-digit zip: the five given digits followed by four
  // random ones.
  return rng.Chance(40) ? zip5 + rng.Digits(4) : std::string(zip5);
}

// Area numbers from 300 and group numbers from 10 are both never zero.
std::string Ssn(Rng& rng) {
  // The leading "3" keeps the area number between 300 and 399, and the "1" before the next digit
  // keeps the group number between 10 and 19.
  std::string ssn = "3" + rng.Digits(2) + "-1";
  ssn += rng.Digits(1) + "-";
  ssn += rng.Digits(4);
  return ssn;
}

// House numbers run from 100 to 9899, followed by one street name from kStreets.
std::string StreetAddress(Rng& rng) {
  return std::to_string(rng.Between(100, 9899)) + " " + rng.Pick(kStreets);
}

// Moves a date by a number of days through its serial day number, so month and year ends are
// handled by base::Date.
base::Date AddDays(const base::Date& day, int days) { return base::Date::FromSerialDay(day.SerialDay() + days); }

// The demo practice lives in the spring of 2009: claims are dated from the
// first week of January to the first days of April, and every record was
// last changed at the same moment.
const base::Date kFirstServiceDay{2009, 1, 5};
// Service days are drawn as kFirstServiceDay plus Below(88), so from 0 to 87 days after the first
// service day.
constexpr int kServiceDays = 88;
// Written to every "Date Modified" field by DemoTable, so those fields never depend on when the
// demo ran.
const base::DateTime kModified{{2009, 4, 6}, 17, 30, 0, 0};

// Rounds to whole cents: 95 times 0.8 gives 76.00, and 76 times 0.8 gives 60.80.
double Cents(double amount) { return std::round(amount * 100.0) / 100.0; }

// One field value of a new record.
struct Cell {
  // A C string is stored as a std::string value; the separate overloads keep a literal from
  // turning into the bool constructor.
  Cell(const char* f, const char* text) : field(f), value(std::string(text)) {}
  Cell(const char* f, std::string text) : field(f), value(std::move(text)) {}
  // Integers are stored as 64-bit values in the record.
  Cell(const char* f, int number) : field(f), value(static_cast<std::int64_t>(number)) {}
  Cell(const char* f, double number) : field(f), value(number) {}
  Cell(const char* f, bool flag) : field(f), value(flag) {}
  Cell(const char* f, base::Date day) : field(f), value(day) {}
  Cell(const char* f, base::DateTime moment) : field(f), value(moment) {}
  // Must name a field of the table the cell is appended to; FieldByName looks it up when the
  // record is posted.
  const char* field;
  Value value;
};

// A table that the demo appends to. Its records carry the fixed
// modification moment instead of the connection's clock.
class DemoTable {
 public:
  // Opens the named table at once; the demo stamps the modification moment itself, so the table's
  // own stamping is turned off.
  DemoTable(Connection& connection, const char* name) : table_(connection) {
    table_.SetTableName(name);
    table_.SetStampsDateModified(false);
    table_.Open();
    // Only tables with a "Date Modified" field get the fixed moment; others are left without it.
    stamps_ = table_.HasField("Date Modified");
  }

  // Appends one record; returns the table for reading assigned numbers.
  Table& Append(std::initializer_list<Cell> cells) {
    // Starts a new record, sets every cell in list order, stamps it and posts it; the table stays
    // open for the next Append.
    table_.Append();
    for (const Cell& cell : cells) table_.FieldByName(cell.field).SetValue(cell.value);
    if (stamps_) table_.FieldByName("Date Modified").SetDateTime(kModified);
    table_.Post();
    // The returned table is still on the posted record, so callers read autonumber fields such as
    // "Case Number", "Claim Number" or "Entry Number" from it right away.
    return table_;
  }

 private:
  Table table_;
  // Set once when the table opens, from whether the table has a "Date Modified" field.
  bool stamps_ = false;
};

// ---------------------------------------------------------------------------
// The practice

struct Provider {
  // A provider of the practice: its code, its NPI and whether AddCase may give it children's
  // cases.
  std::string code;
  std::string npi;
  bool pediatric = false;
};

// A patient as NewPerson draws it; the chart number is the key the patient, case and claim rows
// share.
struct Person {
  std::string chart;
  std::string last_name;
  std::string first_name;
  std::string sex;
  base::Date birth;
};

// A policy as a case holds it.
struct Policy {
  int carrier = -1;       // index into kCarriers; -1 for none
  std::string insured;    // chart number of the policy holder
  // Both relationship fields point at string literals, so the policy never owns them.
  const char* relationship = "";
  const char* relationship_code = "";
  std::string policy_number;
  std::string group_number;
};

// A case as AddCase stored it, kept in memory so AddClaims can bill it; case_number is read back
// from the case table after posting.
struct CaseInfo {
  std::string chart;
  int case_number = 0;
  bool child = false;
  bool senior = false;
  std::string provider;
  std::string facility;
  Policy primary;
  Policy secondary;
  // One to four distinct diagnoses, in the order that becomes "Diagnosis 1" to "Diagnosis 4" of
  // the case and its claims.
  std::vector<const Diagnosis*> diagnoses;
};

// Builds the demo practice: each Add step writes one or a few tables and leaves in its members
// what later steps read, such as providers_, referrers_, facilities_ and cases_list_.
class DemoPractice {
 public:
  DemoPractice(Connection& connection, const DemoPracticeOptions& options)
      : connection_(connection), rng_(options.seed), claims_wanted_(options.claims) {}

  // The order matters: referring providers need providers_.front(), provider numbers need the
  // providers and referrers, households need providers and facilities, and claims need the cases;
  // the order also fixes the sequence of random draws.
  DemoPracticeSummary Fill() {
    AddReceivers();
    AddPractice();
    AddBillingCodes();
    AddProviders();
    AddReferringProviders();
    AddFacilities();
    AddCarriers();
    AddProviderNumbers();
    AddProcedures();
    AddDiagnoses();
    // At least 15 patients, or a third of the claims wanted: 90 claims ask for 30 patients, 25
    // claims for 15.
    AddHouseholds(std::max(15, claims_wanted_ / 3));
    AddClaims();
    return summary_;
  }

 private:
  // Two receivers: RIR1, which almost every carrier sends its claims to, and HPX1 for the one
  // carrier routed elsewhere.
  void AddReceivers() {
    DemoTable receivers(connection_, "qzecr");
    receivers.Append({
        {"Code", "RIR1"}, {"Name", "Indiana AdminaStar"},
        {"Street 1", "8115 Knue Rd"}, {"City", "Indianapolis"}, {"State", "IN"},
        {"Zip Code", "462500000"}, {"Phone", "(317)555-0100"}, {"Contact", "EDI Help Desk"},
        {"Submitter ID 1", "S0093271"}, {"Submitter Password 1", "RB4471QX"},
        {"Submitter ID 2", "S0093271"}, {"Serial Port", "COM1"}, {"Baud Rate", "57600"},
        {"Data Phone", "(317)555-0199"}, {"Modem Initialization", "ATZ"},
        {"File Transmit Protocol", "Zmodem"}, {"Parity", "None"}, {"Stop Bits", "1"},
        {"Data Bits", "8"}, {"Transmission Mode", "TEST"}, {"Repeated Dialing Attempts", "3"},
        {"Filename ID", 1}, {"Maximum Transactions", 50}, {"Program File", "EMCDX12.EXE"},
        {"Date Created", base::Date{2008, 11, 3}}, {"GroupPractice", false}, {"Region", "IN"},
        {"Code_Match", false}, {"Interchange_ReceiverID", "00630"},
        {"Interchange_SenderID", "S0093271"}, {"Application_Receiver_Code", "00630"},
        {"Application_Sender_Code", "S0093271"}, {"Receiver_Type", "B"},
        {"Office_Contact", "Karen Ellis"}, {"Entity_Type", 2}, {"Vendor_ID", "V20417"},
        {"Participating", true},
    });
    // A receiver of another claims program, whose claims a run for "RIR1"
    // must leave alone.
    receivers.Append({
        {"Code", "HPX1"}, {"Name", "HealthPoint Exchange"},
        {"Street 1", "400 Capitol Ave"}, {"City", "Hartford"}, {"State", "CT"},
        {"Zip Code", "06106"}, {"Phone", "(860)555-0140"},
        {"Submitter ID 1", "HPX20417"}, {"Submitter Password 1", "TW82KQ5M"},
        {"Submitter ID 2", "HPX20417"}, {"Serial Port", "COM1"}, {"Baud Rate", "33600"},
        {"Data Phone", "(860)555-0177"}, {"File Transmit Protocol", "Kermit"},
        {"Parity", "None"}, {"Stop Bits", "1"}, {"Data Bits", "8"},
        {"Transmission Mode", "PRODUCTION"}, {"Repeated Dialing Attempts", "3"},
        {"Filename ID", 12}, {"Maximum Transactions", 99}, {"Program File", "EMCHPX.EXE"},
        {"Date Created", base::Date{2008, 11, 3}}, {"GroupPractice", false},
        {"Interchange_ReceiverID", "HPX"}, {"Interchange_SenderID", "HPX20417"},
        {"Application_Receiver_Code", "HPX"}, {"Application_Sender_Code", "HPX20417"},
        {"Receiver_Type", "C"}, {"Office_Contact", "Karen Ellis"}, {"Entity_Type", 2},
    });
  }

  // The practice NPI is the first draw of the whole demo.
  void AddPractice() {
    practice_npi_ = MakeNpi(rng_, '1');
    DemoTable practice(connection_, "qzpra");
    practice.Append({
        {"Practice Name", "Riverbend Family Medicine"}, {"Street 1", "2150 N Meridian St"},
        {"City", "Indianapolis"}, {"State", "IN"}, {"Zip Code", "462021301"},
        {"Phone", "(317)555-0123"}, {"Federal Tax ID", "351874203"},
        {"Practice Type", "Medical"}, {"Street 2", "Suite 200"}, {"Fax", "(317)555-0124"},
        {"EntityType", 2}, {"National Provider Identifier", practice_npi_},
    });
    // The practice bills for itself: the billing-service record is empty.
    DemoTable billing_service(connection_, "qzbsp");
    // Only the entity type is set, so the billing-service record exists but names no service.
    billing_service.Append({{"Practice Name", ""}, {"EntityType", 2}});
  }

  // Every patient, case and claim uses billing code "A"; "W" exists only as a choice in the table.
  void AddBillingCodes() {
    DemoTable codes(connection_, "QZBCO");
    codes.Append({{"Code", "A"}, {"Description", "Standard billing"},
                  {"Date Created", base::Date{2008, 11, 3}}, {"Inactive", false}});
    codes.Append({{"Code", "W"}, {"Description", "Workers compensation"},
                  {"Date Created", base::Date{2008, 11, 3}}, {"Inactive", false}});
  }

  // Writes the provider class of the group, the four individual providers and the group as a fifth
  // billing provider, filling providers_ in that order.
  void AddProviders() {
    group_npi_ = MakeNpi(rng_, '1');
    DemoTable classes(connection_, "qzpcl");
    classes.Append({
        {"ID", "GRP01"}, {"Class_Name", "Riverbend Family Medicine Group"},
        {"Description", "Physicians who bill under the group"},
        {"Date_Created", base::Date{2008, 11, 3}}, {"National Provider Identifier", group_npi_},
    });

    // One individual provider; group_class names the provider class, empty for the nurse
    // practitioner, who bills outside the group.
    struct Doctor {
      const char* code;
      const char* last;
      const char* first;
      const char* middle;
      const char* credentials;
      const char* taxonomy;
      const char* specialty;
      const char* group_class;
      bool pediatric;
    };
    // The pediatric flag of the third entry is the only true one, so ProviderFor gives every
    // child's case to that provider.
    const Doctor doctors[] = {
        {"JMS", "Sullivan", "James", "M", "MD", "207Q00000X", "Family Practice", "GRP01", false},
        {"KLP", "Patel", "Kavita", "L", "MD", "207R00000X", "Internal Medicine", "GRP01", false},
        {"ANR", "Reyes", "Ana", "N", "MD", "208000000X", "Pediatrics", "GRP01", true},
        {"TBW", "Whitfield", "Teresa", "B", "FNP", "363LF0000X", "Nurse Practitioner", "",
         false},
    };
    DemoTable table(connection_, "qzphy");
    for (const Doctor& d : doctors) {
      // The NPI is drawn before the record's other numbers, so the draw order per provider is NPI,
      // tax ID, then the numbers in the cell list.
      Provider provider{d.code, MakeNpi(rng_, '1'), d.pediatric};
      // Drawn into a named variable so that its draw comes before those in the braced list below.
      const std::string ssn = rng_.Digits(9);
      table.Append({
          {"Code", d.code}, {"Last Name", d.last}, {"First Name", d.first},
          {"Middle Initial", d.middle}, {"Credentials", d.credentials},
          {"Street 1", "2150 N Meridian St"}, {"Street 2", "Suite 200"},
          {"City", "Indianapolis"}, {"State", "IN"}, {"Zip Code", "462021301"},
          {"Phone", "(317)555-0123"}, {"Fax", "(317)555-0124"},
          {"SSN or Fed Tax ID", ssn}, {"Federal Tax ID Indicator", false},
          {"License Number", "01" + rng_.Digits(6) + "A"}, {"Signature on File", true},
          {"Medicare PIN", "M" + rng_.Digits(5)}, {"Medicaid PIN", "1" + rng_.Digits(8) + "A"},
          {"Blue Cross/Shield PIN", "B" + rng_.Digits(6)},
          {"Commercial PIN", "C" + rng_.Digits(6)}, {"HMO PIN", "H" + rng_.Digits(6)},
          {"PPO PIN", "P" + rng_.Digits(6)}, {"Medicare Group ID", "G" + rng_.Digits(5)},
          {"Medicaid Group ID", "2" + rng_.Digits(8) + "A"},
          {"BC/BS Group ID", "BG" + rng_.Digits(5)}, {"Other Group ID", "OG" + rng_.Digits(5)},
          {"Medicare Particp Provider", true}, {"UPIN", "R" + rng_.Digits(5)},
          {"Specialty", d.specialty}, {"Date Created", base::Date{2008, 11, 3}},
          {"National Provider Identifier", provider.npi}, {"Office", "(317)555-0123"},
          {"Inactive", false}, {"EntityType", 1}, {"Hospice_Employee", false},
          {"Taxonomy_Code", d.taxonomy}, {"Class", d.group_class},
      });
      // providers_ keeps the order of the doctors table, so front() is the family physician used
      // as supervisor.
      providers_.push_back(std::move(provider));
    }
    // The group as a billing provider of its own, for claims of the group.
    table.Append({
        {"Code", "GRP1"}, {"Last Name", "Riverbend Family Medicine"}, {"First Name", ""},
        {"Street 1", "2150 N Meridian St"}, {"Street 2", "Suite 200"},
        {"City", "Indianapolis"}, {"State", "IN"}, {"Zip Code", "462021301"},
        {"Phone", "(317)555-0123"}, {"SSN or Fed Tax ID", "351874203"},
        {"Federal Tax ID Indicator", true}, {"Signature on File", true},
        {"Medicare PIN", "M" + rng_.Digits(5)}, {"Commercial PIN", "C" + rng_.Digits(6)},
        {"Medicare Group ID", "G" + rng_.Digits(5)}, {"Other Group ID", "OG" + rng_.Digits(5)},
        {"EMC ID", "GRP01"}, {"Medicare Particp Provider", true},
        {"Specialty", "Multi-Specialty Group"}, {"Date Created", base::Date{2008, 11, 3}},
        {"National Provider Identifier", group_npi_}, {"Office", "(317)555-0123"},
        {"Inactive", false}, {"EntityType", 2}, {"Taxonomy_Code", "261QP2300X"},
    });
    // The group is appended last; ProviderFor relies on this to pick it with back() and to leave
    // it out of its ordinary draws.
    providers_.push_back({"GRP1", group_npi_, false});
  }

  // Writes the five outside referring providers and the supervising physician to the
  // outside-provider table, and fills referrers_ for AddCase.
  void AddReferringProviders() {
    struct Referrer {
      const char* code;
      const char* last;
      const char* first;
      const char* taxonomy;
      const char* specialty;
    };
    const Referrer referrers[] = {
        {"RCH", "Chen", "Robert", "207RC0000X", "Cardiology"},
        {"LGO", "Gomez", "Luis", "207X00000X", "Orthopedic Surgery"},
        {"EFA", "Farrell", "Elaine", "207N00000X", "Dermatology"},
        {"DHA", "Hartman", "David", "207RG0100X", "Gastroenterology"},
        {"SNO", "Novak", "Susan", "2084N0400X", "Neurology"},
    };
    // Each referrer's city is picked before the record's other draws, which then run in cell list
    // order.
    DemoTable table(connection_, "qzrph");
    for (const Referrer& r : referrers) {
      const City& city = rng_.Pick(kCities);
      table.Append({
          {"Code", r.code}, {"Last Name", r.last}, {"First Name", r.first},
          {"Middle Initial", std::string(1, kMiddleInitials[rng_.Below(18)])},
          {"Credentials", "MD"}, {"Street 1", StreetAddress(rng_)}, {"City", city.name},
          {"State", "IN"}, {"Zip Code", Zip(rng_, city.zip)}, {"Phone", Phone(rng_)},
          {"SSN or Fed Tax ID", "35" + rng_.Digits(7)}, {"Federal Tax ID Indicator", true},
          {"License Number", "01" + rng_.Digits(6) + "A"}, {"Signature on File", true},
          {"UPIN", "D" + rng_.Digits(5)}, {"Extra 2", r.taxonomy}, {"Specialty", r.specialty},
          {"Date Created", base::Date{2008, 11, 3}},
          {"National Provider Identifier", MakeNpi(rng_, '1')}, {"Inactive", false},
          {"EntityType", 1},
      });
      // Only codes are kept; AddCase picks from them for referring and primary care providers.
      referrers_.push_back(r.code);
    }
    // The practice's family physician supervises the nurse practitioner;
    // as a supervising provider he is kept with the outside providers,
    // under a code of his own.
    const Provider& physician = providers_.front();
    // The supervisor row reuses the family physician's NPI, so both records name the same person
    // by the same identifier.
    table.Append({
        {"Code", kSupervisor}, {"Last Name", "Sullivan"}, {"First Name", "James"},
        {"Middle Initial", "M"}, {"Credentials", "MD"}, {"Street 1", "2150 N Meridian St"},
        {"City", "Indianapolis"}, {"State", "IN"}, {"Zip Code", "462021301"},
        {"Phone", "(317)555-0123"}, {"SSN or Fed Tax ID", rng_.Digits(9)},
        {"Federal Tax ID Indicator", false}, {"License Number", "01" + rng_.Digits(6) + "A"},
        {"Signature on File", true}, {"UPIN", "S" + rng_.Digits(5)}, {"Extra 2", "207Q00000X"},
        {"Specialty", "Family Practice"}, {"Date Created", base::Date{2008, 11, 3}},
        {"National Provider Identifier", physician.npi}, {"Inactive", false}, {"EntityType", 1},
    });
  }

  // Writes the four facilities; their codes in facilities_ let AddCase place every fifth case at
  // one of them.
  void AddFacilities() {
    struct Facility {
      const char* code;
      const char* name;
      const char* type;
      const char* street;
      const char* zip;
      bool purchased;
    };
    const Facility facilities[] = {
        {"LAB01", "Central Indiana Reference Lab", "Laboratory", "1701 N Senate Blvd",
         "462021234", true},
        {"HOS01", "Methodist Outpatient Center", "Hospital", "1801 N Senate Blvd", "46202",
         false},
        {"IMG01", "Northside Imaging Center", "Miscellaneous", "8330 Naab Rd", "462602118",
         false},
        {"DXT01", "Crossroads Diagnostic Testing", "Testing Center", "3500 Lafayette Rd",
         "462225012", false},
    };
    // Only the laboratory is marked as selling purchased services; AddClaim adds modifier 90 to
    // its lab tests.
    DemoTable table(connection_, "qzadd");
    for (const Facility& f : facilities) {
      table.Append({
          {"Code", f.code}, {"Name", f.name}, {"Street 1", f.street},
          {"City", "Indianapolis"}, {"State", "IN"}, {"Zip Code", f.zip},
          {"Phone", Phone(rng_)}, {"ID", "F" + rng_.Digits(6)}, {"Type", f.type},
          {"Date Created", base::Date{2008, 11, 3}}, {"Identifier", "35" + rng_.Digits(7)},
          {"Purchased_Services", f.purchased},
          // A testing laboratory is a kind of place the facility types do not
          // name; its entity code says what it is.
          {"Entity_ID_Code", std::string(f.type) == "Testing Center" ? "TL" : ""},
          {"National Provider Identifier", MakeNpi(rng_, '1')},
      });
      // Kept in table order, which decides which facility each fifth case gets.
      facilities_.push_back(f.code);
    }
  }

  // Writes one carrier record per kCarriers entry, with the state and crossover flag taken by
  // index from the parallel arrays.
  void AddCarriers() {
    DemoTable table(connection_, "qzins");
    // The index i is used for kCarrierStates and kTakesCrossoversItself as well, so those arrays
    // need an entry for every carrier.
    for (int i = 0; i < static_cast<int>(std::size(kCarriers)); ++i) {
      const Carrier& c = kCarriers[i];
      // Medicaid allows 6 transactions per file, every other carrier 50.
      table.Append({
          {"Code", c.code}, {"Name", c.name}, {"Street 1", c.street}, {"City", c.city},
          {"State", kCarrierStates[i]}, {"Zip Code", c.zip}, {"Phone", Phone(rng_, "800")},
          {"Plan Name", c.plan}, {"Type", c.type}, {"Procedure Code Set", "1"},
          {"Diagnosis Code Set", "1"}, {"Signature on File", "Signature on File"},
          {"Delay Secondary Billing", false}, {"Default Billing Method", "Electronic"},
          {"EMC Receiver", c.receiver}, {"EMC Payor Number", c.payer_number},
          {"Date Created", base::Date{2008, 11, 3}}, {"Inactive", false},
          {"EMC Max Transactions", i == kMedicaid ? 6 : 50},
          {"Complimentary_Crossover", kTakesCrossoversItself[i]}, {"NPIONLY", false},
      });
    }
  }

  // The numbers each carrier gave each provider.
  void AddProviderNumbers() {
    // Carrier numbers of each provider, then Medicare and Medicaid numbers of the outside
    // providers and the laboratory.
    DemoTable table(connection_, "qzpins");
    // One "P" row per carrier and provider pair, group included; with seven carriers and five
    // providers that is 35 rows.
    for (const Carrier& c : kCarriers) {
      for (const Provider& p : providers_) {
        table.Append({
            {"Insurance Code", c.code}, {"Provider Code", p.code},
            {"Pin Number", std::string(c.code).substr(0, 1) + rng_.Digits(7)},
            {"Group ID", "G" + rng_.Digits(7)}, {"Pin_Qualifier", c.pin_qualifier},
            {"Group_Qualifier", c.pin_qualifier}, {"Type", "P"},
        });
      }
    }
    // Medicare and Medicaid number the referring providers and the
    // supervising physician ("R" rows) and the reference laboratory ("F").
    // The laboratory's code is no provider's, but the referring providers'
    // rows must never be taken for the practice's.
    for (int carrier : {kMedicare, kMedicaid}) {
      // Only Medicare and Medicaid get the outside rows.
      const Carrier& c = kCarriers[carrier];
      // A fresh copy each pass, so adding the supervisor never changes referrers_.
      std::vector<std::string> outside = referrers_;
      outside.push_back(kSupervisor);
      for (const std::string& code : outside) {
        table.Append({
            {"Insurance Code", c.code}, {"Provider Code", code},
            {"Pin Number", std::string("R") + rng_.Digits(6)}, {"Pin_Qualifier", c.pin_qualifier},
            {"Type", "R"},
        });
      }
      // One "F" row per carrier for the reference laboratory, after the outside providers.
      table.Append({
          {"Insurance Code", c.code}, {"Provider Code", kReferenceLab},
          {"Pin Number", std::string("L") + rng_.Digits(6)}, {"Pin_Qualifier", c.pin_qualifier},
          {"Type", "F"},
      });
    }
  }

  // Writes one procedure per kProcedures entry, with the same code in all three code fields.
  void AddProcedures() {
    DemoTable table(connection_, "qzpro");
    for (const Procedure& p : kProcedures) {
      // Medicare's allowed amount is 80 percent of the fee, rounded to cents: a 95.00 visit allows
      // 76.00.
      table.Append({
          {"Code 1", p.code}, {"Code 2", p.code}, {"Code 3", p.code}, {"Type", "A"},
          {"Description", p.description}, {"Type of Service", p.type_of_service},
          {"Default Place Service 1", "11"}, {"Insurance Category", "A"},
          {"Patient Only Responsible", false}, {"Medicare Allowed Amount", Cents(p.fee * 0.8)},
          {"Amount A", p.fee}, {"Taxable", false}, {"Inactive", false},
          {"Date Created", base::Date{2008, 11, 3}}, {"Purchased Service", false},
          {"Default Units", 1}, {"Purchased_Service", false}, {"Code_ID_Qualifier", "HC"},
      });
    }
  }

  // Writes each diagnosis code once, however many patient lists carry it.
  void AddDiagnoses() {
    DemoTable table(connection_, "qzdia");
    // emplace keeps the first description of a code; codes shared by the lists have the same text
    // in each.
    std::map<std::string, const char*> all;
    for (const Diagnosis& d : kAdultDiagnoses) all.emplace(d.code, d.description);
    for (const Diagnosis& d : kSeniorDiagnoses) all.emplace(d.code, d.description);
    for (const Diagnosis& d : kChildDiagnoses) all.emplace(d.code, d.description);
    // A std::map walks its keys in ascending string order, so rows are written by code order, not
    // by list order.
    for (const auto& [code, description] : all) {
      table.Append({{"Code 1", code}, {"Code 2", code}, {"Code 3", code},
                    {"Description", description}, {"Date Created", base::Date{2008, 11, 3}}});
    }
  }

  // -------------------------------------------------------------------------
  // Households: patients, their policies and their cases

  Person NewPerson(const std::string& last_name, bool male, int min_age, int max_age) {
    // Draws first name, age, birth month and birth day in that order for each person.
    Person person;
    person.last_name = last_name;
    person.first_name = male ? rng_.Pick(kMaleNames) : rng_.Pick(kFemaleNames);
    person.sex = male ? "Male" : "Female";
    const int age = rng_.Between(min_age, max_age);
    // The birth year is the demo year minus the age; days stop at 28 so every month is valid.
    person.birth = base::Date{2009 - age, rng_.Between(1, 12), rng_.Between(1, 28)};
    // Chart numbers are three letters of the last name, two of the first
    // and a running number.
    std::string prefix = person.last_name.substr(0, 3) + person.first_name.substr(0, 2);
    // The prefix is five letters: the first three of the last name and the first two of the first
    // name, upper-cased.
    for (char& ch : prefix) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    char number[8];
    // Each prefix counts separately: the first person with a prefix gets 000, the next 001; after
    // 999 the number wraps to 000.
    std::snprintf(number, sizeof number, "%03d", chart_counters_[prefix]++ % 1000);
    person.chart = prefix + number;
    return person;
  }

  // Appends the patient record through patients_, which is only valid while AddHouseholds runs.
  void AddPatient(const Person& person, const std::string& street, const City& city,
                  const std::string& zip, const std::string& phone, const std::string& provider,
                  bool employed) {
    // Members of one household share street, city, zip and phone; middle initial, SSN and creation
    // day are drawn per patient.
    patients_->Append({
        {"Chart Number", person.chart}, {"Last Name", person.last_name},
        {"First Name", person.first_name},
        {"Middle Initial", std::string(1, kMiddleInitials[rng_.Below(18)])},
        {"Street 1", street}, {"City", city.name}, {"State", "IN"}, {"Zip Code", zip},
        {"Phone 1", phone},
        {"Social Security Number", Ssn(rng_)},
        {"Signature on File", true}, {"Patient Type", "Patient"}, {"Sex", person.sex},
        {"Date of Birth", person.birth}, {"Assigned Provider", provider}, {"Country", "USA"},
        {"Date Created", base::Date{2008, rng_.Between(1, 12), rng_.Between(1, 28)}},
        {"Employment Status", employed ? "Employed" : "Unknown"},
        {"SOF Date", base::Date{2008, 11, 3}}, {"Billing Code", "A"}, {"Inactive", false},
        {"In Collections", false}, {"EntityType", 1},
    });
    // The patient count in the summary also drives the loop in AddHouseholds.
    ++summary_.patients;
  }

  // A policy the person holds in their own name; the numbers drawn depend on the carrier.
  Policy SelfPolicy(int carrier, const Person& holder) {
    Policy policy;
    policy.carrier = carrier;
    policy.insured = holder.chart;
    policy.relationship = "Self";
    policy.relationship_code = "18";
    // Medicare numbers are ten characters with the group "NONE", Medicaid numbers have no group,
    // and other carriers get a group of their prefix plus four digits.
    switch (carrier) {
      case kMedicare:
        policy.policy_number = "3" + rng_.Digits(8) + "A";
        policy.group_number = "NONE";
        break;
      case kMedicaid:
        policy.policy_number = "100" + rng_.Digits(9);
        break;
      default:
        // The first letter of the carrier code plus nine digits.
        policy.policy_number = std::string(kCarriers[carrier].code).substr(0, 1) +
                               rng_.Digits(9);
        policy.group_number = std::string(kCarriers[carrier].group_prefix) + rng_.Digits(4);
        break;
    }
    return policy;
  }

  // The holder's policy as it covers a dependant.
  static Policy DependantPolicy(const Policy& holder_policy, bool spouse) {
    // Copies carrier, insured chart and numbers, so the dependant's case names the holder as
    // insured.
    Policy policy = holder_policy;
    policy.relationship = spouse ? "Spouse" : "Child";
    policy.relationship_code = spouse ? "01" : "19";
    return policy;
  }

  // UnitedHealthcare's claims go through the other receiver, so it is only
  // ever a second payer: every claim ready for its first payer goes to RIR1.
  int CommercialCarrier(bool first_payer) {
    // The first three entries go to RIR1; only the fourth is routed to HPX1.
    static constexpr int kCommercial[] = {kAetna, kAnthem, kCigna, kUnited};
    // Below(3) for a first payer keeps the fourth entry out; a second payer may be any of the
    // four.
    return kCommercial[rng_.Below(first_payer ? 3 : 4)];
  }

  // A child's case always goes to the first pediatric provider without drawing; an adult's goes to
  // the group in 5 of 100 cases, else to a non-pediatric individual.
  const std::string& ProviderFor(bool child) {
    if (child) {
      for (const Provider& p : providers_)
        if (p.pediatric) return p.code;
    }
    // The group bills a few cases itself.
    if (rng_.Chance(5)) return providers_.back().code;
    for (;;) {
      // size() minus one leaves out the group, which is last; the loop draws again whenever it
      // lands on the pediatric provider.
      const Provider& p = providers_[rng_.Below(static_cast<int>(providers_.size()) - 1)];
      if (!p.pediatric) return p.code;
    }
  }

  void AddCase(const Person& patient, const std::string& guarantor, bool child, bool senior,
               const std::string& provider, Policy primary, Policy secondary) {
    // Filled first so the case row and the later claims share every value.
    CaseInfo info;
    info.chart = patient.chart;
    info.child = child;
    info.senior = senior;
    info.provider = provider;
    info.primary = std::move(primary);
    info.secondary = std::move(secondary);
    // Every fifth case is seen at a facility, each facility in turn, so
    // that even a small demo has a case at each.
    if (cases_list_.size() % 5 == 4) {
      // Cases at list positions 4, 9, 14 and 19 get the first, second, third and fourth facility;
      // position 24 starts over with the first.
      info.facility = facilities_[cases_list_.size() / 5 % facilities_.size()];
    }
    // One to four diagnoses, drawn again until distinct, so a repeated pick costs extra draws.
    const int diagnosis_count = rng_.Between(1, 4);
    while (static_cast<int>(info.diagnoses.size()) < diagnosis_count) {
      // Children take from the child list, else seniors from the senior list, else the adult list.
      const Diagnosis* d = child    ? &rng_.Pick(kChildDiagnoses)
                           : senior ? &rng_.Pick(kSeniorDiagnoses)
                                    : &rng_.Pick(kAdultDiagnoses);
      if (std::find(info.diagnoses.begin(), info.diagnoses.end(), d) == info.diagnoses.end())
        info.diagnoses.push_back(d);
    }
    // An empty code where the case has fewer diagnoses than the field number.
    auto diagnosis = [&](std::size_t n) {
      return n < info.diagnoses.size() ? std::string(info.diagnoses[n]->code) : std::string();
    };
    // An empty carrier code for a missing policy, whose carrier index is -1.
    auto carrier = [](const Policy& p) {
      return p.carrier < 0 ? std::string() : std::string(kCarriers[p.carrier].code);
    };
    // Thirty in a hundred cases name a referrer; the second draw happens only when the first
    // succeeds.
    const std::string referrer =
        rng_.Chance(30) ? referrers_[rng_.Below(static_cast<int>(referrers_.size()))] : "";
    // A patient who came from another doctor's care keeps that doctor as
    // primary care provider.
    const std::string primary_care =
        rng_.Chance(10) ? referrers_[rng_.Below(static_cast<int>(referrers_.size()))] : "";
    // Only cases of the nurse practitioner name the supervising physician.
    const std::string supervisor = provider == kNursePractitioner ? kSupervisor : "";
    // Medicare sends most of its claims on to the second payer itself
    // (always for the first household's).
    const bool crossover =
        senior && info.secondary.carrier >= 0 && (cases_list_.size() < 2 || rng_.Chance(60));
    // The first consultation falls 0 to 359 days after the fixed start day, and the case creation
    // date is the same day.
    const base::Date consulted = AddDays(base::Date{2008, 1, 2}, rng_.Below(360));
    // A spouse relationship on either policy makes the patient married without a draw; other
    // adults are married in half the draws, children never.
    const bool married = !child && (info.primary.relationship == std::string("Spouse") ||
                                    info.secondary.relationship == std::string("Spouse") ||
                                    rng_.Chance(50));

    // Appends the case; the table assigns the case number, read back below.
    Table& row = cases_->Append({
        {"Chart Number", info.chart},
        {"Description", child ? "Well child and sick visits" : "Primary care"},
        {"Guarantor", guarantor}, {"Print Patient Statements", true},
        {"Marital Status", married ? "Married" : "Single"},
        {"Student Status", child ? "Full-time" : "Non-student"},
        {"Employment Status", senior ? "Retired" : child ? "Unknown" : "Employed"},
        {"Insured #1", info.primary.insured},
        {"Insured Relationship #1", info.primary.relationship},
        {"Insurance Carrier #1", carrier(info.primary)}, {"Accept Assignment #1", true},
        {"Policy Number #1", info.primary.policy_number},
        {"Group Number #1", info.primary.group_number},
        {"Policy #1 Start Date", base::Date{2005, 1, 1}},
        {"Insured #2", info.secondary.insured},
        {"Insured Relationship #2", info.secondary.relationship},
        {"Insurance Carrier #2", carrier(info.secondary)},
        {"Accept Assignment #2", info.secondary.carrier >= 0},
        {"Policy Number #2", info.secondary.policy_number},
        {"Group Number #2", info.secondary.group_number},
        {"Policy #2 Start Date", info.secondary.carrier >= 0 ? base::Date{2006, 1, 1} : base::Date{}},
        {"Policy #2 Crossover Claim", crossover}, {"Facility", info.facility},
        {"Related to Employment", false}, {"Related to Accident", "No"},
        {"Same or Similar Symptoms", false}, {"Emergency", false}, {"EPSDT", false},
        {"Family Planning", false}, {"Outside Lab Work", false},
        {"Date First Consulted", consulted}, {"Diagnosis 1", diagnosis(0)},
        {"Diagnosis 2", diagnosis(1)}, {"Diagnosis 3", diagnosis(2)},
        {"Diagnosis 4", diagnosis(3)}, {"Referring Provider", referrer},
        {"Primary Care Provider", primary_care}, {"Supervising Provider", supervisor},
        {"Assigned Provider", info.provider}, {"Billing Code", "A"}, {"Price Code", "A"},
        {"Date Created", consulted}, {"Cash Case", false}, {"Case Closed", false},
        {"Pregnancy Indicator", false}, {"Homebound indicator", false},
        {"Deductible Met", false}, {"Insurance_Type_Code", 0},
        {"Certification_Code_Applies", false},
        {"Insured Relationship Code #1", info.primary.relationship_code},
        {"Insured Relationship Code #2", info.secondary.relationship_code},
    });
    // Claims and custom case data refer to the case by this number.
    info.case_number = static_cast<int>(row.FieldByName("Case Number").AsInteger());
    // The first case (the Medicare patient of the first household) always
    // came by ambulance, so that every demo has custom case data.
    if (cases_list_.empty() || (!child && rng_.Chance(3))) AddAmbulanceTransport(info);
    // Stored after the ambulance step so cases_list_.empty() above still sees this case as the
    // first.
    cases_list_.push_back(std::move(info));
    ++summary_.cases;
  }

  // A few patients came to the hospital by ambulance; the practice keeps the
  // transport in its custom case data.
  void AddAmbulanceTransport(const CaseInfo& info) {
    // Transport codes picked as they stand; each record uses one of each list.
    static constexpr const char* kTrips[] = {"I", "R", "T", "X"};
    static constexpr const char* kReasons[] = {"A", "B", "C", "D", "E"};
    // Writes one custom case data record through custom_data_, keyed by chart and case number.
    custom_data_->Append({
        {"Chart Number", info.chart}, {"Case Number", info.case_number},
        {"Transportation", true}, {"HospAdmit", rng_.Chance(50)},
        {"TransType", rng_.Pick(kTrips)}, {"TransToFor", rng_.Pick(kReasons)},
        {"PatientWeight", rng_.Between(110, 280)}, {"MilesTraveled", rng_.Between(2, 30)},
        {"OriginInfo", "Patient home"}, {"DestinInfo", "Methodist Outpatient Center"},
        {"PurposeOfTrip", "Transport for emergency evaluation"},
        {"PurposeOfStretcher", "Patient unable to sit upright"},
        {"Stretcher", rng_.Chance(70)}, {"Restraints", false}, {"Shock", rng_.Chance(10)},
        {"Hemorragh", false}, {"Emergency", rng_.Chance(60)}, {"MedNecessary", true},
        {"Services", false}, {"BedConfinedBefore", rng_.Chance(30)},
        {"BedConfinedAfter", rng_.Chance(30)},
    });
  }

  // Patients come in households that share an address and a policy holder.
  void AddHouseholds(int patients_wanted) {
    // The three tables live only for this call; the member pointers below let AddPatient, AddCase
    // and AddAmbulanceTransport reach them.
    DemoTable patients(connection_, "qzpat");
    DemoTable cases(connection_, "qzcas");
    DemoTable custom_data(connection_, "qzccd");
    patients_ = &patients;
    cases_ = &cases;
    custom_data_ = &custom_data;
    // Whole households are added, so the count can pass patients_wanted by the size of the last
    // household.
    while (summary_.patients < patients_wanted) {
      // Household address and phone are drawn before the kind, so every household consumes these
      // draws first.
      const std::string last_name = rng_.Pick(kLastNames);
      const City& city = rng_.Pick(kCities);
      const std::string street = StreetAddress(rng_);
      const std::string zip = Zip(rng_, city.zip);
      const std::string phone = Phone(rng_);
      // The first household is a Medicare couple, each with a second
      // policy, so that even the smallest demo has claims for a secondary
      // run and Medicare claims crossed over to either kind of second
      // payer: the supplement, which takes the crossover itself, and Aetna.
      const bool first = summary_.patients == 0;
      // Kinds 0 to 24 are Medicare patients, 25 to 59 families on a working parent's policy, 60 to
      // 79 single adults, 80 to 99 Medicaid families.
      const int kind = first ? 0 : rng_.Below(100);

      if (kind < 25) {
        // A Medicare patient, the only subscriber Medicare allows; some have
        // a supplemental policy or Medicaid as well.
        Person senior = NewPerson(last_name, rng_.Chance(45), 66, 92);
        // The provider is fixed before the case so patient and case name the same one.
        const std::string& provider = ProviderFor(false);
        AddPatient(senior, street, city, zip, phone, provider, false);
        Policy second;
        // 45 in 100 seniors have a second policy, the first household's always.
        if (first || rng_.Chance(45)) {
          // The first of them has the supplement, which takes Medicare's
          // crossover itself.
          const int roll = first ? 50 : rng_.Below(100);
          // Below 30 Medicaid, 30 to 59 the supplement, 60 and up the first commercial carrier.
          second = SelfPolicy(roll < 30 ? kMedicaid : roll < 60 ? kSupplement : kAetna, senior);
        }
        // Medicare is always the first payer, and the senior is their own guarantor.
        AddCase(senior, senior.chart, false, true, provider, SelfPolicy(kMedicare, senior),
                second);
        if (first) {
          // The spouse is the other sex, with Medicare first and the first commercial carrier
          // second, so the first household covers both kinds of second payer.
          Person spouse = NewPerson(last_name, senior.sex != "Male", 66, 92);
          const std::string& spouse_provider = ProviderFor(false);
          AddPatient(spouse, street, city, zip, phone, spouse_provider, false);
          AddCase(spouse, spouse.chart, false, true, spouse_provider,
                  SelfPolicy(kMedicare, spouse), SelfPolicy(kAetna, spouse));
        }
      } else if (kind < 60) {
        // A family on the policy of one working parent.
        const bool holder_male = rng_.Chance(50);
        // The working parent holds the family policy, which always goes to a carrier that uses
        // RIR1.
        Person holder = NewPerson(last_name, holder_male, 26, 60);
        const std::string& holder_provider = ProviderFor(false);
        AddPatient(holder, street, city, zip, phone, holder_provider, true);
        // Drawn once, so spouse and children share the same numbers.
        const Policy family_policy = SelfPolicy(CommercialCarrier(true), holder);
        AddCase(holder, holder.chart, false, false, holder_provider, family_policy, {});
        // Seven in ten families have a spouse.
        if (rng_.Chance(70)) {
          Person spouse = NewPerson(last_name, !holder_male, 26, 60);
          const std::string& provider = ProviderFor(false);
          AddPatient(spouse, street, city, zip, phone, provider, rng_.Chance(60));
          // A working spouse has a policy of their own as the second payer.
          Policy own;
          // Four in ten spouses have their own policy as second payer, which may be the carrier
          // routed to HPX1.
          if (rng_.Chance(40)) own = SelfPolicy(CommercialCarrier(false), spouse);
          AddCase(spouse, spouse.chart, false, false, provider,
                  DependantPolicy(family_policy, true), own);
        }
        // Zero to three children.
        const int children = rng_.Below(4);
        for (int i = 0; i < children; ++i) {
          Person child = NewPerson(last_name, rng_.Chance(50), 1, 17);
          // Always the pediatric provider, so this call draws nothing.
          const std::string& provider = ProviderFor(true);
          AddPatient(child, street, city, zip, phone, provider, false);
          // The holder is guarantor for each child's case.
          AddCase(child, holder.chart, true, false, provider,
                  DependantPolicy(family_policy, false), {});
        }
      } else if (kind < 80) {
        // A single adult with a policy of their own.
        Person adult = NewPerson(last_name, rng_.Chance(50), 19, 64);
        const std::string& provider = ProviderFor(false);
        AddPatient(adult, street, city, zip, phone, provider, true);
        AddCase(adult, adult.chart, false, false, provider,
                SelfPolicy(CommercialCarrier(true), adult), {});
      } else {
        // A parent and children on Medicaid, each the subscriber of their
        // own coverage, the parent their guarantor.
        Person parent = NewPerson(last_name, rng_.Chance(25), 20, 45);
        const std::string& parent_provider = ProviderFor(false);
        AddPatient(parent, street, city, zip, phone, parent_provider, rng_.Chance(50));
        AddCase(parent, parent.chart, false, false, parent_provider,
                SelfPolicy(kMedicaid, parent), {});
        // One to three children, each with a Medicaid policy in their own name.
        const int children = rng_.Between(1, 3);
        for (int i = 0; i < children; ++i) {
          Person child = NewPerson(last_name, rng_.Chance(50), 1, 17);
          const std::string& provider = ProviderFor(true);
          AddPatient(child, street, city, zip, phone, provider, false);
          AddCase(child, parent.chart, true, false, provider, SelfPolicy(kMedicaid, child), {});
        }
      }
    }
    // The tables close when this call returns, so the pointers are cleared rather than left
    // dangling.
    patients_ = nullptr;
    cases_ = nullptr;
    custom_data_ = nullptr;
  }

  // -------------------------------------------------------------------------
  // Claims and their service lines

  // One to eight lines, most visits having few.
  int LineCount() {
    // The weights add up to 100, so each roll falls in one bucket: a roll of 40 passes the first
    // 30 and lands in the second, giving two lines; a roll of 99 gives eight.
    static constexpr int kWeights[] = {30, 25, 15, 10, 8, 5, 4, 3};  // of 100
    int roll = rng_.Below(100);
    for (int lines = 1; lines <= 8; ++lines) {
      roll -= kWeights[lines - 1];
      if (roll < 0) return lines;
    }
    return 8;
  }

  // The visit first, then distinct ancillary services.
  std::vector<const Procedure*> Services(const CaseInfo& info, bool first_visit) {
    // Sorts the procedure table into ancillary services and the visits that fit the kind of visit.
    std::vector<const Procedure*> visits, ancillary;
    for (const Procedure& p : kProcedures) {
      if (p.kind == ProcedureKind::kAncillary) {
        ancillary.push_back(&p);
      } else if (first_visit ? p.kind == ProcedureKind::kNewVisit
                             : p.kind == ProcedureKind::kVisit) {
        visits.push_back(&p);
      }
    }
    // The visit is always the first line; AddClaim relies on this for diagnosis pointers and
    // modifier 25.
    std::vector<const Procedure*> services{visits[rng_.Below(static_cast<int>(visits.size()))]};
    // Only established-patient visits become preventive, in 12 of 100 claims.
    if (!first_visit && rng_.Chance(12)) {
      // A preventive visit of the patient's age group.
      const char* code = info.child ? "99392" : info.senior ? "99397" : "99396";
      for (const Procedure& p : kProcedures)
        if (std::string(p.code) == code) services[0] = &p;
    }
    // The line count includes the visit, so count minus one ancillary services are added.
    const int count = LineCount();
    // Distinct ancillary services are drawn again on repeats; with 19 to choose from and at most
    // seven needed, the loop ends.
    while (static_cast<int>(services.size()) < count) {
      const Procedure* p = ancillary[rng_.Below(static_cast<int>(ancillary.size()))];
      if (std::find(services.begin(), services.end(), p) == services.end())
        services.push_back(p);
    }
    return services;
  }

  void AddClaims() {
    // All five tables stay open for the whole claim step; the member pointers give AddClaim and
    // its helpers access.
    DemoTable claims(connection_, "qzcla");
    DemoTable lines(connection_, "qztrn");
    DemoTable applications(connection_, "qzPAX");
    DemoTable claim_remittances(connection_, "qzERC");
    DemoTable line_remittances(connection_, "qzERT");
    claims_ = &claims;
    lines_ = &lines;
    applications_ = &applications;
    claim_remittances_ = &claim_remittances;
    line_remittances_ = &line_remittances;

    // Cases with a second payer, kept only when that payer's receiver is RIR1.
    std::vector<int> with_second_payer;  // cases whose second payer is sent to RIR1
    for (int i = 0; i < static_cast<int>(cases_list_.size()); ++i) {
      const Policy& second = cases_list_[i].secondary;
      if (second.carrier >= 0 && std::string(kCarriers[second.carrier].receiver) == "RIR1")
        with_second_payer.push_back(i);
    }
    const int case_count = static_cast<int>(cases_list_.size());
    // Primary claims go to cases drawn uniformly from all cases, so one case may get several
    // claims.
    for (int n = 0; n < claims_wanted_; ++n) {
      // Claims ready for their first payer, neither billed nor paid.
      AddClaim(cases_list_[rng_.Below(case_count)], ClaimStage::kReadyForFirstPayer);
      ++summary_.primary_claims;
    }
    // One claim in ten, rounded up: 25 claims wanted give 3 secondary claims, 0 if no case has an
    // RIR1 second payer.
    const int secondary_wanted =
        with_second_payer.empty() ? 0 : (claims_wanted_ + 9) / 10;
    // Claims already paid by the first payer, ready for the second.
    for (int n = 0; n < secondary_wanted; ++n) {
      const int pick = with_second_payer[rng_.Below(static_cast<int>(with_second_payer.size()))];
      AddClaim(cases_list_[pick], ClaimStage::kReadyForSecondPayer);
      ++summary_.secondary_claims;
    }
    // The claims to rebill come last, so that the claims above, their
    // numbers and every value drawn for them stay what they were before
    // the practice had any.
    std::vector<int> with_first_payer;  // cases whose first payer is sent to RIR1
    // Cases whose first payer sends to RIR1, which is every carrier CommercialCarrier(true),
    // Medicare or Medicaid can give.
    for (int i = 0; i < case_count; ++i) {
      if (std::string(kCarriers[cases_list_[i].primary.carrier].receiver) == "RIR1")
        with_first_payer.push_back(i);
    }
    // The same count as the secondary claims: one in ten, rounded up.
    const int rebill_wanted = with_first_payer.empty() ? 0 : (claims_wanted_ + 9) / 10;
    for (int n = 0; n < rebill_wanted; ++n) {
      const int pick = with_first_payer[rng_.Below(static_cast<int>(with_first_payer.size()))];
      AddClaim(cases_list_[pick], ClaimStage::kUnpaidByFirstPayer);
      ++summary_.rebill_claims;
    }
    // The tables close when this call returns, so the pointers are cleared.
    claims_ = nullptr;
    lines_ = nullptr;
    applications_ = nullptr;
    claim_remittances_ = nullptr;
    line_remittances_ = nullptr;
  }

  // The stage decides the claim's status fields, billing dates and whether the first payer's
  // adjudication is posted.
  enum class ClaimStage {
    kReadyForFirstPayer,
    kReadyForSecondPayer,  // the first payer has paid it
    kUnpaidByFirstPayer,   // billed to the first payer, which never paid: one to rebill
  };

  // Writes one claim, one service line per service, and for a paid claim the first payer's
  // payments, adjustments and remittance.
  void AddClaim(const CaseInfo& info, ClaimStage stage) {
    // Second-payer and rebill claims were both billed to the first payer.
    const bool billed = stage != ClaimStage::kReadyForFirstPayer;
    const bool primary_paid = stage == ClaimStage::kReadyForSecondPayer;
    // Service falls in the fixed window, creation 0 to 2 days later, and first billing the day
    // after creation.
    const base::Date service = AddDays(kFirstServiceDay, rng_.Below(kServiceDays));
    const base::Date created = AddDays(service, rng_.Below(3));
    const base::Date primary_billed = AddDays(created, 1);
    // One in ten claims is a new-patient visit.
    const bool first_visit = rng_.Chance(10);
    const std::vector<const Procedure*> services = Services(info, first_visit);
    const bool has_second = info.secondary.carrier >= 0;
    const Carrier& first = kCarriers[info.primary.carrier];
    // Only cases at the hospital facility use the second place of service code; the rest use "11".
    const std::string place = info.facility == "HOS01" ? "22" : "11";

    // A service line before posting: procedure, units, charge and which of the up to four
    // diagnoses it points to.
    struct Line {
      const Procedure* procedure;
      int units;
      double amount;
      // Four pointers, one per case diagnosis field; a case never holds more than four diagnoses.
      bool pointers[4];
    };
    std::vector<Line> service_lines;
    double total = 0;
    const int diagnoses = static_cast<int>(info.diagnoses.size());
    for (std::size_t i = 0; i < services.size(); ++i) {
      Line line{services[i], 1, 0, {false, false, false, false}};
      // Eight in a hundred ancillary lines bill two units; visits always bill one.
      if (services[i]->kind == ProcedureKind::kAncillary && rng_.Chance(8)) line.units = 2;
      // The charge is fee times units: two units of a 12.00 test give 24.00.
      line.amount = Cents(services[i]->fee * line.units);
      if (i == 0) {
        // The visit points to every diagnosis of the claim.
        for (int d = 0; d < diagnoses; ++d) line.pointers[d] = true;
      } else {
        // Each other line points to one random diagnosis; every case has at least one, so Below
        // never gets zero.
        line.pointers[rng_.Below(diagnoses)] = true;
        // A second pick may land on the same diagnosis, so the line can still point to one only.
        if (diagnoses > 1 && rng_.Chance(30)) line.pointers[rng_.Below(diagnoses)] = true;
      }
      total += line.amount;
      service_lines.push_back(line);
    }

    auto diagnosis = [&](std::size_t n) {
      return n < info.diagnoses.size() ? std::string(info.diagnoses[n]->code) : std::string();
    };
    // Empty carrier and receiver codes when the case has no second policy.
    const std::string second_carrier = has_second ? kCarriers[info.secondary.carrier].code : "";
    const std::string second_receiver =
        has_second ? kCarriers[info.secondary.carrier].receiver : "";
    // Appends the claim; its amount is the rounded sum of the line charges.
    Table& claim = claims_->Append({
        {"Chart Number", info.chart}, {"Case Number", info.case_number},
        {"Billing Code", "A"}, {"EMC Receiver 1", first.receiver},
        {"EMC Receiver 2", second_receiver}, {"Insurance Carrier 1", first.code},
        {"Insurance Carrier 2", second_carrier}, {"Provider", info.provider},
        {"Primary Billing Method", "E"}, {"Secondary Billing Method", has_second ? "E" : ""},
        {"Claim Status 1", billed ? "2" : "1"},
        {"Claim Status 2", primary_paid ? "1" : ""},
        {"Primary Billing Date", billed ? primary_billed : base::Date{}},
        {"Primary Submission Count", billed ? 1 : 0},
        {"Secondary Submission Cnt", 0}, {"Date Created", created},
        {"Initial Billing Date 1", billed ? primary_billed : base::Date{}},
        {"Diagnosis Code 1", diagnosis(0)}, {"Diagnosis Code 2", diagnosis(1)},
        {"Diagnosis Code 3", diagnosis(2)}, {"Diagnosis Code 4", diagnosis(3)},
        {"Facility", info.facility}, {"First Date of Service", base::DateTime{service}},
        {"Amount", Cents(total)}, {"Primary Sent", billed},
        {"Secondary Sent", false}, {"Tertiary Sent", false},
    });
    // Service lines and payments refer to this number.
    const int claim_number = static_cast<int>(claim.FieldByName("Claim Number").AsInteger());

    // Two digits each of year, month and day, then the last four digits of the claim number: claim
    // 12345 contributes 2345; ten characters fit the buffer.
    char document[16];
    std::snprintf(document, sizeof document, "%02d%02d%02d%04d", service.year % 100,
                  service.month, service.day, claim_number % 10000);
    // Only billed claims carry a run identifier; the draws for it happen only then.
    const std::string run_id = billed ? RunId(primary_billed) : "";
    // Entry numbers and amounts of each posted line, collected for the adjudication below.
    std::vector<PaidLine> paid_lines;
    for (const Line& line : service_lines) {
      // What the first payer allowed and paid, for a claim it has paid.
      const double allowed = primary_paid ? Cents(line.amount * 0.8) : 0.0;
      // For a paid claim the payer allows 80 percent of the charge and pays 80 percent of that: a
      // 95.00 line allows 76.00 and pays 60.80.
      const double paid = primary_paid ? Cents(allowed * 0.8) : 0.0;
      // A visit with several services is a separate service (25); tests
      // that the reference laboratory performed are bought from it (90).
      std::string modifier;
      // Modifier 25 only when the first line is an established visit and the claim has more than
      // two lines; a new or preventive visit never gets it.
      if (line.procedure == services[0] && services.size() > 2 &&
          line.procedure->kind == ProcedureKind::kVisit) {
        modifier = "25";
      } else if (info.facility == kReferenceLab &&
                 std::string(line.procedure->type_of_service) == "5") {
        modifier = "90";
      }
      // Payments and adjustments are stored as negative amounts, matching the payment transactions
      // posted later.
      Table& posted = lines_->Append({
          {"Chart Number", info.chart}, {"Case Number", info.case_number},
          {"Claim Number", claim_number}, {"Date From", service}, {"Date To", service},
          {"Document Number", document}, {"Description", line.procedure->description},
          {"Attending Provider", info.provider}, {"Procedure Code", line.procedure->code},
          {"Transaction Type", "A"}, {"Insurance Category", "A"},
          {"Modifier 1", modifier},
          {"Place of Service", place}, {"Type of Service", line.procedure->type_of_service},
          {"Units", static_cast<double>(line.units)}, {"Minutes", 0.0},
          {"Amount", line.amount}, {"Price Indicator", "A"},
          {"Diagnosis 1", line.pointers[0]}, {"Diagnosis 2", line.pointers[1]},
          {"Diagnosis 3", line.pointers[2]}, {"Diagnosis 4", line.pointers[3]},
          {"Diagnosis_5", false}, {"Diagnosis_6", false}, {"Diagnosis_7", false},
          {"Diagnosis_8", false}, {"Claim Item Rejected", false},
          {"Accept Assignment 1", true}, {"Accept Assignment 2", has_second},
          {"Date Created", created}, {"Billed to Insured 1", billed},
          {"Billed to Insured 2", false}, {"Guarantor Paid", false},
          {"Insurance 1 Paid", primary_paid}, {"Insurance 2 Paid", false},
          {"Guarantor Amount Paid", 0.0}, {"Insurance 1 Amount Paid", -paid},
          {"Insurance 2 Amount Paid", 0.0}, {"Guarantor Responsible", false},
          {"Insurance 1 Responsible", true}, {"Insurance 2 Responsible", has_second},
          {"Adjustment Amount", primary_paid ? -Cents(line.amount - allowed) : 0.0},
          {"Allowed Amount", allowed}, {"Diagnosis Code 1", diagnosis(0)},
          {"Diagnosis Code 2", diagnosis(1)}, {"Diagnosis Code 3", diagnosis(2)},
          {"Diagnosis Code 4", diagnosis(3)}, {"Facility", info.facility},
          {"Procedure Description", line.procedure->description},
          {"Diagnosis 1 Description", DiagnosisText(info, 0)},
          {"Diagnosis 2 Description", DiagnosisText(info, 1)},
          {"Diagnosis 3 Description", DiagnosisText(info, 2)},
          {"Diagnosis 4 Description", DiagnosisText(info, 3)}, {"Primary_RunID", run_id},
      });
      // Counts charge lines only; payment and adjustment transactions are not counted.
      ++summary_.service_lines;
      // The entry number assigned by the table is how applications and remittance lines find this
      // charge.
      paid_lines.push_back({posted.FieldByName("Entry Number").AsInteger(), line.amount, allowed,
                            paid});
    }
    // Only claims at the second-payer stage have the first payer's adjudication posted.
    if (primary_paid) PostPrimaryAdjudication(info, claim_number, primary_billed, paid_lines);
  }

  // A charge line as the first payer adjudicated it.
  struct PaidLine {
    // The entry number of the charge line in the transaction table.
    std::int64_t entry = 0;
    double amount = 0;
    double allowed = 0;
    double paid = 0;
  };

  // What the first payer did with a claim it paid, as the practice posted
  // it from the payer's explanation of benefits: the payment ("I"), the
  // contractual write-off of what the payer does not allow ("T"), and the
  // patient's share of the allowed amount, a deductible ("P") on some
  // claims and the coinsurance ("K"), each applied to the lines it concerns
  // (qzPAX). The patient's share is what the allowed amount leaves after
  // the payment, so the adjustments of every line explain its charge to the
  // cent. Every payer but Medicare, and Medicare for some claims, also sent
  // an electronic remittance, which the remittance import stored (qzERC,
  // qzERT); the other claims leave the adjustments to the claim file.
  void PostPrimaryAdjudication(const CaseInfo& info, int claim_number, const base::Date& billed,
                               const std::vector<PaidLine>& paid_lines) {
    // The payer settles 14 to 23 days after billing.
    const base::Date adjudicated = AddDays(billed, 14 + rng_.Below(10));
    // Thirty in a hundred claims have a deductible left of 10 to 60, which the lines use up in
    // order.
    double deductible_left = rng_.Chance(30) ? static_cast<double>(rng_.Between(10, 60)) : 0.0;
    std::vector<double> paid, write_off, deductible, coinsurance;
    for (const PaidLine& line : paid_lines) {
      // The patient's share is what the allowed amount leaves after payment: 76.00 allowed, 60.80
      // paid leaves 15.20.
      const double patient_share = Cents(line.allowed - line.paid);
      // A deductible of 10 applied to that line leaves 5.20 coinsurance and uses up the
      // deductible; with the 19.00 write-off the line adds up to its 95.00 charge.
      const double applied = std::min(deductible_left, patient_share);
      // Rounded after each line so later lines see a clean remaining deductible.
      deductible_left = Cents(deductible_left - applied);
      paid.push_back(line.paid);
      write_off.push_back(Cents(line.amount - line.allowed));
      deductible.push_back(applied);
      coinsurance.push_back(Cents(patient_share - applied));
    }
    // The sum is rounded to cents so the totals match the per-line amounts posted in applications.
    auto total = [](const std::vector<double>& amounts) {
      double sum = 0;
      for (double amount : amounts) sum += amount;
      return Cents(sum);
    };
    const Carrier& payer = kCarriers[info.primary.carrier];
    // The payer name is cut to 22 characters so the description, with " payment" appended, stays
    // within 30.
    PostApplications(info, claim_number, adjudicated, "I", -total(paid),
                     std::string(payer.name).substr(0, 22) + " payment", paid_lines, paid);
    // The write-off transaction carries the negative total of what the payer did not allow.
    PostApplications(info, claim_number, adjudicated, "T", -total(write_off),
                     "Contractual adjustment", paid_lines, write_off);
    // Deductible and coinsurance transactions carry no amount of their own; only their
    // applications to the lines carry the amounts, and each is posted only when some line has one.
    if (total(deductible) != 0) {
      PostApplications(info, claim_number, adjudicated, "P", 0.0, "Deductible", paid_lines,
                       deductible);
    }
    if (total(coinsurance) != 0) {
      PostApplications(info, claim_number, adjudicated, "K", 0.0, "Coinsurance", paid_lines,
                       coinsurance);
    }

    // Medicare claims get a remittance in 40 of 100 cases; every other payer's paid claims always
    // get one.
    const bool medicare = info.primary.carrier == kMedicare;
    // Returning here keeps the applications above but writes no remittance rows for this claim.
    if (medicare && !rng_.Chance(40)) return;
    for (std::size_t n = 0; n < paid_lines.size(); ++n) {
      const std::int64_t entry = paid_lines[n].entry;
      // One patient-responsibility row per line with a deductible or coinsurance, with reason "1"
      // for the deductible and "2" for the coinsurance.
      if (deductible[n] != 0 || coinsurance[n] != 0) {
        // The patient's responsibility, deductible first.
        std::vector<std::pair<const char*, double>> reasons;
        // When the line has no deductible, the coinsurance becomes the first reason.
        if (deductible[n] != 0) reasons.emplace_back("1", deductible[n]);
        if (coinsurance[n] != 0) reasons.emplace_back("2", coinsurance[n]);
        // Posted first with one reason, since the append list has no room for an optional second
        // pair.
        Table& row = line_remittances_->Append({
            {"Entry Number", static_cast<int>(entry)}, {"Chart Number", info.chart},
            {"Claim Number", claim_number}, {"Group Code", "PR"},
            {"Reason Code 1", reasons[0].first}, {"Amount 1", reasons[0].second},
        });
        // A line with both amounts gets the coinsurance added as the second reason by editing the
        // posted row.
        if (reasons.size() > 1) {
          row.Edit();
          row.FieldByName("Reason Code 2").SetString(reasons[1].first);
          row.FieldByName("Amount 2").SetFloat(reasons[1].second);
          row.Post();
        }
      }
      // A separate contractual row with reason "45" for each line with a write-off.
      if (write_off[n] != 0) {
        // Charges above the payer's fee schedule.
        line_remittances_->Append({
            {"Entry Number", static_cast<int>(entry)}, {"Chart Number", info.chart},
            {"Claim Number", claim_number}, {"Group Code", "CO"}, {"Reason Code 1", "45"},
            {"Amount 1", write_off[n]},
        });
      }
    }
    // One claim-level remittance row, with the paid total and the patient's total of deductible
    // plus coinsurance.
    claim_remittances_->Append({
        {"Claim Number", claim_number}, {"Chart Number", info.chart},
        {"Adjudication Date", adjudicated}, {"Payer Amount Paid", total(paid)},
        {"Patient Responsible", Cents(total(deductible) + total(coinsurance))},
        // Medicare's remark on the patient's appeal rights.
        {"Remark Code 1", medicare ? "MA01" : ""},
    });
  }

  // A payment or adjustment transaction of the claim and its application
  // to each line with an amount.
  void PostApplications(const CaseInfo& info, int claim_number, const base::Date& day,
                        const char* type, double amount, const std::string& description,
                        const std::vector<PaidLine>& paid_lines,
                        const std::vector<double>& applied) {
    // The transaction row of the payment or adjustment; its entry number ties the applications to
    // it.
    Table& payment = lines_->Append({
        {"Chart Number", info.chart}, {"Case Number", info.case_number},
        {"Claim Number", claim_number}, {"Date From", day}, {"Date To", day},
        {"Description", description}, {"Attending Provider", info.provider},
        {"Transaction Type", type}, {"Amount", amount}, {"Date Created", day},
        {"Who Paid", "1"},
    });
    // Read right after posting, while the table still sits on the new row.
    const std::int64_t payment_entry = payment.FieldByName("Entry Number").AsInteger();
    for (std::size_t n = 0; n < paid_lines.size(); ++n) {
      // Lines with nothing applied get no application row.
      if (applied[n] == 0) continue;
      // Each application links the payment transaction to one charge line with the amount applied
      // to it.
      applications_->Append({
          {"Payment Reference", static_cast<int>(payment_entry)},
          {"Charge Reference", static_cast<int>(paid_lines[n].entry)},
          {"Payment Amount", applied[n]}, {"Who Paid", "1"},
      });
    }
  }

  // Descriptions are cut to 40 characters; an empty string when the case has fewer diagnoses.
  static std::string DiagnosisText(const CaseInfo& info, std::size_t n) {
    return n < info.diagnoses.size() ? std::string(info.diagnoses[n]->description).substr(0, 40)
                                     : std::string();
  }

  // The identifier of the billing run that sent a claim to its first payer,
  // in the braced form the product stamps on billed lines.
  std::string RunId(const base::Date& billed) {
    // The billing day as eight digits, year first.
    char day[16];
    std::snprintf(day, sizeof day, "%04d%02d%02d", billed.year, billed.month, billed.day);
    std::string id = std::string("{") + day;
    // Four groups of random digits follow the day, each after a hyphen; with the braces the
    // identifier is 38 characters.
    for (int digits : {4, 4, 4, 12}) id += "-" + rng_.Digits(digits);
    return id + "}";
  }

  // Every table is written through this connection, inside the transaction FillDemoPractice
  // opened.
  Connection& connection_;
  Rng rng_;
  // The number of claims ready for their first payer; the secondary and rebill counts and the
  // household size come from it.
  const int claims_wanted_;
  // Counts that each Add step raises as it posts records; Fill returns it.
  DemoPracticeSummary summary_;

  std::string practice_npi_;
  std::string group_npi_;
  std::vector<Provider> providers_;  // the group last
  std::vector<std::string> referrers_;
  std::vector<std::string> facilities_;
  // Next running number per five-letter chart prefix, read and raised by NewPerson.
  std::map<std::string, int> chart_counters_;
  // Every case in order of creation; AddCase uses its size for facilities, crossovers and the
  // first-case ambulance, AddClaims picks cases from it.
  std::vector<CaseInfo> cases_list_;

  // The tables being filled by the step under way.
  DemoTable* patients_ = nullptr;
  // Like patients_, valid only during AddHouseholds.
  DemoTable* cases_ = nullptr;
  DemoTable* custom_data_ = nullptr;
  // This pointer and the four below are valid only during AddClaims.
  DemoTable* claims_ = nullptr;
  DemoTable* lines_ = nullptr;
  DemoTable* applications_ = nullptr;
  DemoTable* claim_remittances_ = nullptr;
  DemoTable* line_remittances_ = nullptr;
};

}  // namespace

// Creates the custom case data table first, then fills the demo inside one transaction of the
// given connection.
DemoPracticeSummary FillDemoPractice(Connection& connection,
                                     const DemoPracticeOptions& options) {
  // The custom case data are a free table beside the dictionary, which only
  // a connection to the folder creates.
  Connection folder;
  // The second connection works on the folder of the given one, not through its dictionary.
  folder.SetPath(connection.Folder());
  folder.Connect();
  // The table is created before the transaction begins and on another connection, so a rollback
  // below does not remove it.
  folder.CreateTable(CustomCaseDataTable());
  folder.Disconnect();

  // Every record of the demo is posted inside this transaction, so a failure leaves none of them.
  connection.BeginTransaction();
  try {
    // A temporary DemoPractice does the whole fill; its tables close before the commit.
    DemoPracticeSummary summary = DemoPractice(connection, options).Fill();
    connection.Commit();
    return summary;
  } catch (...) {
    connection.Rollback();
    throw;
  }
}

}  // namespace emc::db
