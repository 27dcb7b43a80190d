/*
 * Writes the opening loops of a transaction set: submitter and contact, receiver, billing provider
 * level and specialty, billing provider name, address and references, and the pay-to provider for
 * Illinois Medicaid. A BillingProvider reads its inputs once in the constructor and then writes
 * its segments in call order. Loop context state is shared across the loops: HLCount is advanced
 * for the level, and BillingTaxID is cleared and set by each tax ID REF. Later REFs are compared
 * against that stored tax ID so it is not repeated. SelectProviderSecondaryID picks a tblPINS
 * number and fills gaps from a carrier-type table, writing the result back when the practice
 * option allows.
 */
#include "x12_837/billing_provider_loops.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "base/ascii_text.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_numbers.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

using db::Table;

// substr clamps count to the string's size, so a 20-character name comes back whole and a
// 40-character one as its first 35.
std::string FirstChars(std::string_view s, std::size_t count) {
  return std::string(s.substr(0, count));
}

// "EntityType" 1 is a person, 2 an organisation; other values are neither.
bool IsPerson(db::DataSet& record) { return FieldText(record, "EntityType") == "1"; }
// The two tests are not opposites: an empty "EntityType" or any value other than "1" or "2" passes
// neither, so callers such as BillingName treat it as neither a person nor an organisation.
bool IsNonPerson(db::DataSet& record) { return FieldText(record, "EntityType") == "2"; }

// A person-type practice or billing service keeps its name as "Last,First".
// A name without a comma has nothing before the comma and all of it after.
// People type "Last, First" as often: the blanks around the comma belong to
// neither name.
struct CommaName {
  std::string before;
  std::string after;
};

// Only the first comma splits, and only split parts are trimmed: "Doe , Jane" gives {"Doe",
// "Jane"}, "A,B,C" gives {"A", "B,C"}, and "Acme Clinic" comes back untrimmed as {"", "Acme
// Clinic"}.
CommaName SplitAtComma(std::string_view name) {
  const std::size_t comma = name.find(',');
  if (comma == std::string_view::npos) return {"", std::string(name)};
  return {TrimBlanks(name.substr(0, comma)), TrimBlanks(name.substr(comma + 1))};
}

// NM103 and NM104 of a practice or billing-service record.
struct OrganisationName {
  std::string last;
  std::string first;
};

// Only a person record is split; an organisation, or a record with any other "EntityType", keeps
// the whole name in NM103 and leaves NM104 empty.
OrganisationName PracticeStyleName(db::DataSet& record) {
  const std::string name = FieldText(record, "Practice Name");
  if (!IsPerson(record)) return {name, ""};
  CommaName parts = SplitAtComma(name);
  return {parts.before, parts.after};
}

// The submitter and billing provider of the claim that opens the set.
class BillingProvider {
 public:
  // Members initialise in declaration order, and practice_submitted_ is declared before
  // billing_npi_ and tax_id_, which both read it. Moving those fields above it would make them
  // read an uninitialised flag. A submitting practice takes the group NPI and the practice tax ID;
  // otherwise both come from the provider.
  explicit BillingProvider(LoopContext& context)
      : context_(context),
        dm_(context.practice),
        provider_(dm_.tblClaimsProvider),
        practice_(dm_.tblPractice),
        carrier_(dm_.tblInsurance),
        practice_submitted_(FieldText(dm_.tblEMCReceivers, "Entity_Type") == "2"),
        billing_npi_(practice_submitted_ ? context.file.GroupNPI
                                         : FieldText(provider_, "National Provider Identifier")),
        tax_id_(practice_submitted_ ? FieldText(practice_, "Federal Tax ID")
                                    : FieldText(provider_, "SSN or Fed Tax ID")) {}

  // The order is the order of the segments in the file. The tax ID REF must come before
  // WriteSecondaryIdReference, which skips a number equal to the BillingTaxID that the tax ID REF
  // records.
  void Write() {
    WriteSubmitter();
    WriteReceiver();
    WriteHierarchicalLevel();
    WriteSpecialty();
    WriteBillingProviderName();
    WriteBillingTaxIdReference();
    if (IsNpiOnlyCarrier()) {
      WriteNpiOnlyReference();
    } else {
      WriteSecondaryIdReference();
    }
    if (FieldText(carrier_, "Type") == "Medicaid" && FieldText(carrier_, "State") == "IL") {
      WritePayToProvider();
    }
  }

 private:
  void Write(std::string_view loop, const std::string& segment) {
    context_.file.WriteSegment(Target::MainFile, HeaderLabel(loop), segment);
  }

  // When a billing service is present, it replaces the billing provider as the submitter in 1000A,
  // but not in 2010AA.
  bool HasBillingService() { return !FieldText(dm_.tblBSPractice, "Practice Name").empty(); }

  // NM103/NM104 of the provider, or of the practice when it submits.
  OrganisationName BillingName() {
    // An organisation provider's last and first name fields are joined without a blank into NM103.
    // A provider whose type is neither person nor organisation keeps its last name and loses its
    // first name.
    if (practice_submitted_) return PracticeStyleName(practice_);
    if (IsNonPerson(provider_)) {
      return {FieldText(provider_, "Last Name") + FieldText(provider_, "First Name"), ""};
    }
    return {FieldText(provider_, "Last Name"),
            IsPerson(provider_) ? FieldText(provider_, "First Name") : std::string()};
  }

  // NM105: only a provider that submits for itself as a person has one.
  std::string BillingMiddleInitial() {
    return !practice_submitted_ && IsPerson(provider_) ? FieldText(provider_, "Middle Initial")
                                                       : std::string();
  }

  std::string BillingEntityType() {
    return FieldText(practice_submitted_ ? practice_ : provider_, "EntityType");
  }

  // Entity type, name and middle initial start as the billing provider's values and are all
  // replaced by the billing service's when one exists. The middle initial is cleared because a
  // service never has one.
  void WriteSubmitter() {
    const bool billing_service = HasBillingService();
    std::string entity_type = BillingEntityType();
    OrganisationName name = BillingName();
    std::string middle = BillingMiddleInitial();
    if (billing_service) {
      entity_type = FieldText(dm_.tblBSPractice, "EntityType");
      name = PracticeStyleName(dm_.tblBSPractice);
      middle.clear();
    }
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "41");
    AddElement(nm1, CleanAlphaNumeric(entity_type));
    AddElement(nm1, CleanAlphaNumeric(name.last));
    AddElement(nm1, CleanAlphaNumeric(name.first));
    AddElement(nm1, CleanAlphaNumeric(middle));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "46");
    AddLastElement(nm1, WithoutSeparators(RemoveBlanks(FieldText(dm_.tblEMCReceivers, "Submitter ID 2"))));
    Write("Loop1000A", nm1);

    std::string phone;
    std::string phone_owner;
    if (billing_service) {
      phone = FieldText(dm_.tblBSPractice, "Phone");
      phone_owner = "the billing service";
    } else if (practice_submitted_) {
      phone = FieldText(practice_, "Phone");
      phone_owner = "the practice";
    } else {
      phone = FieldText(provider_, "Office");
      phone_owner = "provider " + FieldText(provider_, "Code");
    }
    // Blanks are removed before the emptiness test, so a phone field holding only blanks halts the
    // run just as an empty one does. phone_owner only names the source in the halt message.
    phone = CleanAlphaNumeric(RemoveBlanks(phone));
    // PER*IC*NAME*TE without a number is no contact at all: receivers
    // reject the whole file for it.
    if (phone.empty()) {
      HaltRun(context_, "Phone number is required for " + phone_owner + ", creation halted.");
    }
    std::string per = BeginSegment("PER");
    AddElement(per, "IC");
    AddElement(per, WithoutSeparators(FieldText(dm_.tblEMCReceivers, "Office_Contact")));
    AddElement(per, "TE");
    AddLastElement(per, phone);
    Write("Loop1000A", StripTrailingDelimiters(per));
  }

  void WriteReceiver() {
    // The name is cut to 35 characters before any override. A run whose receiver has the dialing
    // suffix "AVAILITY" sends "BCBSF" instead. NM109 is the carrier's payer number, not a receiver
    // ID.
    std::string name = FirstChars(FieldText(dm_.tblEMCReceivers, "Name"), 35);
    if (FieldText(dm_.tblEMCReceiverX12, "Dialing Suffix") == "AVAILITY") name = "BCBSF";
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "40");
    AddElement(nm1, "2");
    AddElement(nm1, WithoutSeparators(name));
    for (int empty = 0; empty < 4; ++empty) AddElement(nm1, "");
    AddElement(nm1, "46");
    AddLastElement(nm1, CleanAlphaNumeric(FieldText(carrier_, "EMC Payor Number")));
    Write("Loop1000B", nm1);
  }

  void WriteHierarchicalLevel() {
    std::string hl = BeginSegment("HL");
    // The pre-increment makes this level's number one more than the last HL written in the file
    // and leaves the new count for the levels that follow. HL02 is empty because this level has no
    // parent.
    AddElement(hl, std::to_string(++context_.file.HLCount));
    AddElement(hl, "");
    AddElement(hl, "20");
    AddLastElement(hl, "1");
    Write("Loop2000A", hl);
  }

  // `column` of the first row of a taxonomy look-up by carrier code, trimmed
  // and upper-cased; nullopt when the table gives no row.
  std::optional<std::string> TaxonomyValue(const char* sql, std::string_view column) {
    // The query is shared through the data module. It is closed before it is reused and closed
    // again afterwards so that no later user finds it open. A row with an empty column gives ""
    // rather than nullopt.
    db::Query& query = dm_.qryDualTaxonomy;
    query.Close();
    query.SetSql(sql);
    query.ClearBindings();
    query.Bind(1, FieldText(carrier_, "Code"));
    query.Open();
    std::optional<std::string> value;
    if (!query.Eof()) value = UpperCase(TrimBlanks(FieldText(query, column)));
    query.Close();
    return value;
  }

  bool PracticeHasTable(std::string_view table) {
    return dm_.AdsConnection().TableExists(table);
  }

  // For a group practice whose group taxonomy table exists, any row decides: a non-empty code is
  // written, an empty one writes nothing, and the provider's code is not tried. Only a missing row
  // falls through. The provider code must be exactly 10 characters after blanks are removed and
  // end in a letter, so "207Q00000X" passes and "207Q00000" does not. A group practice with a dual
  // taxonomy table also needs that table's value for the carrier to read "Y", after trimming and
  // upper-casing.
  void WriteSpecialty() {
    const bool group_practice = dm_.tblEMCReceiverX12.FieldByName("GroupPractice").AsBoolean();
    if (group_practice && PracticeHasTable("qzGroupTaxonomy")) {
      std::optional<std::string> group_taxonomy =
          TaxonomyValue("select TaxonomyCode from qzGroupTaxonomy where Code=?", "TaxonomyCode");
      if (group_taxonomy) {
        if (!group_taxonomy->empty()) WriteSpecialtySegment(*group_taxonomy);
        return;
      }
    }
    const std::string taxonomy = RemoveBlanks(FieldText(provider_, "Taxonomy_Code"));
    const bool well_formed = taxonomy.size() == 10 &&
                             std::isalpha(static_cast<unsigned char>(taxonomy[9]));
    if (!well_formed) return;
    if (group_practice && PracticeHasTable("qzDualTaxonomy")) {
      std::optional<std::string> dual =
          TaxonomyValue("select value from qzDualTaxonomy where Code=?", "value");
      if (!dual || *dual != "Y") return;
    }
    WriteSpecialtySegment(taxonomy);
  }

  void WriteSpecialtySegment(std::string_view taxonomy) {
    std::string prv = BeginSegment("PRV");
    AddElement(prv, "BI");
    AddElement(prv, "ZZ");
    AddLastElement(prv, CleanAlphaNumeric(taxonomy));
    Write("Loop2000A", prv);
  }

  void WriteBillingProviderName() {
    std::string qualifier;
    // The qualifier follows the choice made for NM109 below. XX goes with an NPI. When there is no
    // NPI, 24 goes with an employer tax ID and 34 with a social security number, as the provider's
    // indicator says. A submitting practice without a group NPI always gets 24.
    if (practice_submitted_) {
      qualifier = context_.file.GroupNPI.empty() ? "24" : "XX";
    } else if (!FieldText(provider_, "National Provider Identifier").empty()) {
      qualifier = "XX";
    } else {
      qualifier = provider_.FieldByName("Federal Tax ID Indicator").AsBoolean() ? "24" : "34";
    }
    const OrganisationName name = BillingName();
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "85");
    AddElement(nm1, CleanAlphaNumeric(BillingEntityType()));
    AddElement(nm1, CleanAlphaNumeric(name.last));
    AddElement(nm1, CleanAlphaNumeric(name.first));
    AddElement(nm1, CleanAlphaNumeric(BillingMiddleInitial()));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, qualifier);
    AddLastElement(nm1, CleanAlphaNumeric(billing_npi_.empty() ? tax_id_ : billing_npi_));
    Write("Loop2010AA", nm1);

    // The address comes from the same record as the name: the practice when it submits, otherwise
    // the provider.
    db::DataSet& address = practice_submitted_ ? static_cast<db::DataSet&>(practice_)
                                               : static_cast<db::DataSet&>(provider_);
    WriteAddress("Loop2010AA", address);
  }

  // Only "Street 1" is sent; N3 never carries a second address line.
  void WriteAddress(std::string_view loop, db::DataSet& address) {
    std::string n3 = BeginSegment("N3");
    AddLastElement(n3, CleanAlphaNumeric(FieldText(address, "Street 1")));
    Write(loop, n3);
    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(FieldText(address, "City")));
    AddElement(n4, CleanAlphaNumeric(FieldText(address, "State")));
    AddLastElement(n4, CleanAlphaNumeric(FieldText(address, "Zip Code")));
    Write(loop, n4);
  }

  // With an NPI in NM109 the tax ID moves to a REF of its own.
  void WriteBillingTaxIdReference() {
    // The field is cleared first so that a tax ID recorded for an earlier set cannot suppress this
    // set's secondary ID REF. Without an NPI the tax ID is already in NM109, so no REF is written
    // and BillingTaxID stays empty.
    context_.file.BillingTaxID.clear();
    if (tax_id_.empty() || billing_npi_.empty()) return;
    const bool employer_id =
        practice_submitted_ || provider_.FieldByName("Federal Tax ID Indicator").AsBoolean();
    WriteTaxIdReference("Loop2010AA", employer_id ? "EI" : "SY", tax_id_);
  }

  void WriteTaxIdReference(std::string_view loop, std::string_view qualifier,
                           std::string_view tax_id) {
    // The cleaned value stored here is what WriteSecondaryIdReference and WritePayToProvider later
    // compare against.
    context_.file.BillingTaxID = CleanAlphaNumeric(tax_id);
    WriteReference(loop, qualifier, context_.file.BillingTaxID);
  }

  void WriteReference(std::string_view loop, std::string_view qualifier,
                      std::string_view identifier) {
    std::string ref = BeginSegment("REF");
    AddElement(ref, WithoutSeparators(qualifier));
    AddLastElement(ref, WithoutSeparators(identifier));
    Write(loop, ref);
  }

  bool IsNpiOnlyCarrier() {
    // A null "NPIONLY" counts as set, so an older carrier record qualifies on its "Practice ID
    // Number" alone. For example, "npi:" matches after upper-casing, while an explicit false never
    // qualifies.
    const db::Field npi_only = carrier_.FieldByName("NPIONLY");
    return (npi_only.IsNull() || npi_only.AsBoolean()) &&
           UpperCase(FieldText(carrier_, "Practice ID Number")) == "NPI:";
  }

  void WriteNpiOnlyReference() {
    // Both values come from the tblPINS row as stored, with no fill-in or write-back. The REF is
    // written only when both are present.
    const ProviderSecondaryId id = SelectPinsGroupID(dm_);
    if (!id.qualifier.empty() && !id.identifier.empty()) {
      WriteReference("Loop2010AA", id.qualifier, id.identifier);
    }
  }

  // A few payers want the provider number even when it repeats the tax ID,
  // as long as no NPI identifies the billing provider.
  bool PayerWantsRepeatedNumber() {
    // The result is true only for these five payer numbers, and even for them only when the
    // billing provider has no NPI.
    static constexpr std::array<std::string_view, 5> kPayers = {"38309", "59334", "86062",
                                                                "BS010", "BS042"};
    const std::string payer = FieldText(carrier_, "EMC Payor Number");
    for (std::string_view listed : kPayers) {
      if (payer == listed) return billing_npi_.empty();
    }
    return false;
  }

  // The lookup uses group mode with the biller code allowed. A tax-type qualifier whose number
  // equals the billing tax ID is dropped unless a listed payer wants it repeated. For example,
  // payer "BS010" with no NPI and an EI number equal to the tax ID gets the REF, because
  // BillingTaxID is empty in that case. Any number equal to a tax ID already sent in a REF is
  // always dropped.
  void WriteSecondaryIdReference() {
    const ProviderSecondaryId id = SelectProviderSecondaryID(dm_, true, true);
    const std::string identifier = CleanAlphaNumeric(id.identifier);
    const bool tax_qualifier = id.qualifier == "EI" || id.qualifier == "SY";
    if (identifier.empty()) return;
    if (tax_qualifier && !PayerWantsRepeatedNumber() &&
        identifier == CleanAlphaNumeric(tax_id_)) {
      return;
    }
    if (tax_qualifier && identifier == CleanAlphaNumeric(context_.file.BillingTaxID)) return;
    WriteReference("Loop2010AA", id.qualifier, identifier);
  }

  void WritePayToProvider() {
    // The pay-to loop is always the practice, named and addressed from the practice record.
    // NM108/NM109 carry XX and the group NPI, or 24 and the practice's federal tax ID when there
    // is no group NPI.
    const std::string& group_npi = context_.file.GroupNPI;
    const std::string federal_tax_id = FieldText(practice_, "Federal Tax ID");
    const OrganisationName name = PracticeStyleName(practice_);
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "87");
    AddElement(nm1, WithoutSeparators(FieldText(practice_, "EntityType")));
    AddElement(nm1, WithoutSeparators(name.last));
    AddElement(nm1, WithoutSeparators(name.first));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, group_npi.empty() ? "24" : "XX");
    AddLastElement(nm1, CleanAlphaNumeric(group_npi.empty() ? federal_tax_id : group_npi));
    Write("Loop2010AB", nm1);
    WriteAddress("Loop2010AB", practice_);

    // BillingTaxID is reset so that it holds only this loop's tax ID REF. The payee comparison
    // below then tests against the number sent in 2010AB, or against "" when no REF was written.
    context_.file.BillingTaxID.clear();
    if (!group_npi.empty() && !federal_tax_id.empty()) {
      WriteTaxIdReference("Loop2010AB", "EI", federal_tax_id);
    }
    // The selection gives the qualifier (and keeps the provider's tblPINS
    // row up to date); the number is the provider's payee number.
    const std::string qualifier = SelectProviderSecondaryID(dm_, true, false).qualifier;
    const std::string payee = FieldText(provider_, "Payee_Number");
    if (payee.empty() || payee == context_.file.BillingTaxID) return;
    WriteReference("Loop2010AB", qualifier, payee);
  }

  LoopContext& context_;
  db::TdmOrvaneCurrent& dm_;
  Table& provider_;
  Table& practice_;
  Table& carrier_;
  const bool practice_submitted_;
  const std::string billing_npi_;
  const std::string tax_id_;
};

// The provider number kinds of a carrier "Type": the reference qualifier
// and the provider's own PIN and group ID fields.
struct CarrierNumberKind {
  std::string_view type;
  std::string_view qualifier;
  std::string_view pin_field;
  std::string_view group_field;
};

// The carrier "Type" must match exactly. ChampsVA shares Champus's qualifier and fields. Any
// unlisted or empty type falls to kOtherCarrierKind, which uses qualifier G2 with the commercial
// PIN.
constexpr std::array<CarrierNumberKind, 8> kCarrierNumberKinds = {{
    {"Medicare", "1C", "Medicare PIN", "Medicare Group ID"},
    {"Medicaid", "1D", "Medicaid PIN", "Medicaid Group ID"},
    {"Blue Cross/Shield", "1B", "Blue Cross/Shield PIN", "BC/BS Group ID"},
    {"Champus", "1H", "Champus PIN", "Other Group ID"},
    {"ChampsVA", "1H", "Champus PIN", "Other Group ID"},
    {"Worker's Comp", "X5", "Commercial PIN", "Other Group ID"},
    {"HMO", "BQ", "HMO PIN", "Other Group ID"},
    {"PPO", "B3", "PPO PIN", "Other Group ID"},
}};
constexpr CarrierNumberKind kOtherCarrierKind = {"", "G2", "Commercial PIN", "Other Group ID"};

const CarrierNumberKind& NumberKindOf(std::string_view carrier_type) {
  for (const CarrierNumberKind& kind : kCarrierNumberKinds) {
    if (kind.type == carrier_type) return kind;
  }
  return kOtherCarrierKind;
}

}  // namespace

// The temporary BillingProvider exists only for this call, and its constructor reads the data sets
// at their current rows.
void WriteBillingProviderLoops(LoopContext& context) { BillingProvider(context).Write(); }

ProviderSecondaryId SelectProviderSecondaryID(db::TdmOrvaneCurrent& dm, bool group_mode,
                                              bool biller_code_allowed) {
  // Group form needs both the caller's group_mode and the claim receiver's "GroupPractice" text
  // being exactly "True".
  const bool group = group_mode && FieldText(dm.tblEMCReceivers, "GroupPractice") == "True";
  const bool auto_calc = dm.tblOptions.FieldByName("Auto_Calc_Blank_Pin_Qualifiers").AsBoolean();
  Table& carrier = dm.tblInsurance;

  PinsRow row(dm, NumberHolder::kProvider, FieldText(dm.tblClaimsProvider, "Code"));
  ProviderSecondaryId id;
  id.identifier = row.Get(group ? "Group ID" : "Pin Number");
  id.qualifier = row.Get(group ? "Group_Qualifier" : "Pin_Qualifier");

  // Fill-in happens only when a value is missing. For example, in group form with no "Group ID",
  // the option on and a Medicare carrier, the qualifier becomes 1C and the number comes from
  // "Medicare Group ID". If that field is empty too and a row exists, the row's individual PIN and
  // qualifier are used instead.
  if (id.identifier.empty() || id.qualifier.empty()) {
    const CarrierNumberKind& kind = NumberKindOf(FieldText(carrier, "Type"));
    const bool by_carrier_type = id.identifier.empty() && auto_calc;
    if (by_carrier_type) {
      id.qualifier = kind.qualifier;
      id.identifier = FieldText(dm.tblClaimsProvider, group ? kind.group_field : kind.pin_field);
      if (group && id.identifier.empty() && row.found()) {
        id.identifier = row.Get("Pin Number");
        id.qualifier = row.Get("Pin_Qualifier");
      }
    }
    // A number present without a qualifier gets the carrier type's qualifier even when the option
    // is off.
    if (id.qualifier.empty()) id.qualifier = kind.qualifier;
    // The write-back always goes to the columns of the form in use. After the PIN fallback, the
    // individual values therefore land in the group columns.
    if (row.found() && auto_calc) {
      Table& pins = row.table();
      pins.Edit();
      pins.FieldByName(group ? "Group ID" : "Pin Number").SetString(id.identifier);
      pins.FieldByName(group ? "Group_Qualifier" : "Pin_Qualifier").SetString(id.qualifier);
      pins.Post();
    }
  }

  // The biller code is applied after the write-back, so the LU pair is returned but never stored
  // in tblPINS.
  const std::string biller_code = FieldText(carrier, "Biller_Code");
  if (biller_code_allowed && !biller_code.empty() && auto_calc) {
    id.identifier = biller_code;
    id.qualifier = "LU";
  }
  // Upper-casing comes last, so a qualifier written back above keeps the case it had.
  id.qualifier = UpperCase(id.qualifier);
  return id;
}

ProviderSecondaryId SelectPinsGroupID(db::TdmOrvaneCurrent& dm) {
  // Unlike SelectProviderSecondaryID, this takes no option into account, does no fill-in from the
  // carrier type and writes nothing back.
  PinsRow row(dm, NumberHolder::kProvider, FieldText(dm.tblClaimsProvider, "Code"));
  return {row.Get("Group_Qualifier"), row.Get("Group ID")};
}

}  // namespace emc::x12
