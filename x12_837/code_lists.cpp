#include "x12_837/code_lists.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace emc::x12 {

namespace {

// Where the codes come from.
constexpr std::string_view kGuide = "004010X098A1";
constexpr std::string_view kStateSource =
    "code source 22: the state and territory codes of the U.S. Postal Service and the "
    "province codes of Canada Post";
constexpr std::string_view kPlaceOfServiceSource =
    "code source 237: the place of service codes of the Centers for Medicare and Medicaid "
    "Services";
constexpr std::string_view kFrequencySource =
    "code source 235: the claim frequency type codes that professional claims use";

// --- Lists used by more than one row ---------------------------------------

// The states, the District of Columbia, the territories and freely
// associated states, the military post offices, and the provinces and
// territories of Canada (with NF and PQ, which Canada Post used for
// Newfoundland and Quebec until 2002).
constexpr std::string_view kStates[] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
    "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
    "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
    "VT", "VA", "WA", "WV", "WI", "WY", "AS", "GU", "MP", "PR", "VI", "FM", "MH", "PW", "AA",
    "AE", "AP", "AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT",
    "NF", "PQ"};
constexpr std::string_view kPlacesOfService[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
    "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26",
    "27", "31", "32", "33", "34", "41", "42", "49", "50", "51", "52", "53", "54",
    "55", "56", "57", "58", "60", "61", "62", "65", "66", "71", "72", "81", "99"};
constexpr std::string_view kYesNo[] = {"N", "Y"};
constexpr std::string_view kYes[] = {"Y"};
constexpr std::string_view kD8[] = {"D8"};
constexpr std::string_view kEntityPersonOrOrganization[] = {"1", "2"};
constexpr std::string_view kEntityOrganization[] = {"2"};
constexpr std::string_view kEntityPerson[] = {"1"};
constexpr std::string_view kProviderIdQualifiers[] = {"24", "34", "XX"};
constexpr std::string_view kMemberIdQualifiers[] = {"MI", "ZZ"};
constexpr std::string_view kPayerIdQualifiers[] = {"PI", "XV"};
constexpr std::string_view kInterchangeIdQualifiers[] = {"01", "14", "20", "27", "28",
                                                         "29", "30", "33", "ZZ"};
constexpr std::string_view kClaimFilingIndicators[] = {
    "09", "10", "11", "12", "13", "14", "15", "16", "AM", "BL", "CH", "CI",
    "DS", "HM", "LI", "LM", "MB", "MC", "OF", "TV", "VA", "WC", "ZZ"};
constexpr std::string_view kPayerResponsibility[] = {"P", "S", "T"};
constexpr std::string_view kReleaseOfInformation[] = {"A", "I", "M", "N", "O", "Y"};
constexpr std::string_view kSignatureSources[] = {"B", "C", "M", "P", "S"};
constexpr std::string_view kRelatedCauses[] = {"AA", "AP", "EM", "OA"};
constexpr std::string_view kAdjustmentGroups[] = {"CO", "CR", "OA", "PI", "PR"};
constexpr std::string_view kPersonIdQualifiers[] = {"1W", "23", "IG", "SY"};
constexpr std::string_view kPersonAndClaimIdQualifiers[] = {"1W", "23", "IG", "SY", "Y4"};
constexpr std::string_view kPayerReferenceQualifiers[] = {"2U", "FY", "NF", "TJ"};
constexpr std::string_view kBillingProviderIdQualifiers[] = {
    "0B", "1A", "1B", "1C", "1D", "1G", "1H", "1J", "B3", "BQ", "EI", "FH", "G2",
    "G5", "LU", "SY", "U3", "X5", "06", "8U", "EM", "IJ", "RB", "ST", "TT"};
constexpr std::string_view kPayToProviderIdQualifiers[] = {
    "0B", "1A", "1B", "1C", "1D", "1G", "1H", "1J", "B3",
    "BQ", "EI", "FH", "G2", "G5", "LU", "SY", "U3", "X5"};
constexpr std::string_view kProviderIdQualifiers12[] = {"0B", "1B", "1C", "1D", "1G", "1H",
                                                        "EI", "G2", "LU", "N5", "SY", "X5"};
constexpr std::string_view kPurchasedServiceIdQualifiers[] = {
    "0B", "1A", "1B", "1C", "1D", "1G", "1H", "EI", "G2", "LU", "N5", "SY", "U3", "X5"};
constexpr std::string_view kFacilityIdQualifiers[] = {"0B", "1A", "1B", "1C", "1D", "1G", "1H",
                                                      "G2", "LU", "N5", "TJ", "X4", "X5"};
constexpr std::string_view kFacilityEntities[] = {"77", "FA", "LI", "TL"};
constexpr std::string_view kCommunicationQualifiers[] = {"ED", "EM", "FX", "TE"};
constexpr std::string_view kMoreCommunicationQualifiers[] = {"ED", "EM", "EX", "FX", "TE"};
constexpr std::string_view kProviderCommunicationQualifiers[] = {"EM", "FX", "TE"};
constexpr std::string_view kMoreProviderCommunicationQualifiers[] = {"EM", "EX", "FX", "TE"};
constexpr std::string_view kFrequencyPeriods[] = {"DA", "MO", "Q1", "WK"};
constexpr std::string_view kPatternTimes[] = {"D", "E", "F"};
constexpr std::string_view kContractTypes[] = {"02", "03", "04", "05", "06", "09"};
constexpr std::string_view kLineContractTypes[] = {"01", "02", "03", "04", "05", "06", "09"};
constexpr std::string_view kSubluxationLevels[] = {
    "C1", "C2", "C3", "C4", "C5", "C6", "C7", "CO", "IL", "L1", "L2", "L3", "L4", "L5",
    "OC", "SA", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"};
constexpr std::string_view kAmbulanceConditions[] = {"01", "02", "03", "04", "05",
                                                     "06", "07", "08", "09", "60"};
constexpr std::string_view kCalendarPatterns[] = {
    "1", "2", "3", "4", "5", "6", "7", "A", "B", "C", "D", "E", "F", "G", "H", "J",
    "K", "L", "N", "O", "S", "W", "SA", "SB", "SC", "SD", "SG", "SL", "SP", "SX", "SY", "SZ"};
constexpr std::string_view kLineCalendarPatterns[] = {
    "1", "2", "3", "4", "5", "6", "7", "A", "B", "C", "D", "E", "F", "G", "H", "J",
    "K", "L", "N", "O", "W", "SA", "SB", "SC", "SD", "SG", "SL", "SP", "SX", "SY", "SZ"};

// --- Lists of one row ------------------------------------------------------

constexpr std::string_view kIsa01[] = {"00", "03"};
constexpr std::string_view kIsa03[] = {"00", "01"};
constexpr std::string_view kIsa11[] = {"U"};
constexpr std::string_view kIsa12[] = {"00401"};
constexpr std::string_view kIsa14[] = {"0", "1"};
constexpr std::string_view kIsa15[] = {"P", "T"};
constexpr std::string_view kGs01[] = {"HC"};
constexpr std::string_view kGs07[] = {"X"};
constexpr std::string_view kGs08[] = {"004010X098A1"};
constexpr std::string_view kSt01[] = {"837"};
constexpr std::string_view kBht01[] = {"0019"};
constexpr std::string_view kBht02[] = {"00", "18"};
constexpr std::string_view kBht06[] = {"CH", "RP"};
constexpr std::string_view kTransmissionTypes[] = {"004010X098A1", "004010X098DA1"};
constexpr std::string_view kAuthorizationExceptions[] = {"1", "2", "3", "4", "5", "6", "7"};
constexpr std::string_view kTransmissionTypeQualifier[] = {"87"};
constexpr std::string_view kClaimReferenceQualifiers[] = {
    "4N", "F5", "EW", "9F", "G1", "F8", "X4", "9A", "9C", "LX", "D9", "1S", "EA", "P4"};
constexpr std::string_view kOtherPayerReferenceQualifiers[] = {"2U", "F8", "FY", "NF",
                                                               "TJ", "9F", "G1", "T4"};
constexpr std::string_view kLineReferenceQualifiers[] = {
    "9B", "9D", "9F", "G1", "6R", "EW", "X4", "F4", "BT", "1S", "TP", "OZ", "VP"};
constexpr std::string_view kPrescriptionQualifier[] = {"XZ"};
constexpr std::string_view kSubmitter[] = {"41"};
constexpr std::string_view kReceiver[] = {"40"};
constexpr std::string_view kBillingProvider[] = {"85"};
constexpr std::string_view kPayToProvider[] = {"87"};
constexpr std::string_view kInsured[] = {"IL"};
constexpr std::string_view kPayer[] = {"PR"};
constexpr std::string_view kResponsibleParty[] = {"QD"};
constexpr std::string_view kPatient[] = {"QC"};
constexpr std::string_view kReferringProvider[] = {"DN", "P3"};
constexpr std::string_view kRenderingProvider[] = {"82"};
constexpr std::string_view kPurchasedServiceProvider[] = {"QB"};
constexpr std::string_view kSupervisingProvider[] = {"DQ"};
constexpr std::string_view kElectronicTransmitterId[] = {"46"};
constexpr std::string_view kContactFunction[] = {"IC"};
constexpr std::string_view kLevelCodes[] = {"20", "22", "23"};
constexpr std::string_view kChildCodes[] = {"0", "1"};
constexpr std::string_view kBillingProviderCodes[] = {"BI", "PT"};
constexpr std::string_view kReferringProviderCode[] = {"RF"};
constexpr std::string_view kPerformingProviderCode[] = {"PE"};
constexpr std::string_view kTaxonomyQualifier[] = {"ZZ"};
constexpr std::string_view kSelf[] = {"18"};
constexpr std::string_view kOtherSubscriberRelationships[] = {
    "01", "04", "05", "07", "10", "15", "17", "18", "19", "20", "21", "22",
    "23", "24", "29", "32", "33", "36", "39", "40", "41", "43", "53", "G8"};
constexpr std::string_view kPatientRelationships[] = {
    "01", "04", "05", "07", "09", "10", "15", "17", "19", "20", "21", "22", "23",
    "24", "29", "32", "33", "34", "36", "39", "40", "41", "43", "53", "G8"};
constexpr std::string_view kMedicareSecondaryTypes[] = {"12", "13", "14", "15", "16",
                                                        "41", "42", "43", "47"};
constexpr std::string_view kOtherInsuranceTypes[] = {"AP", "C1", "CP", "GP", "HM", "IP", "LD", "LT",
                                                     "MB", "MC", "MI", "MP", "OT", "PP", "SP"};
constexpr std::string_view kPounds01[] = {"01"};
constexpr std::string_view kGenders[] = {"F", "M", "U"};
constexpr std::string_view kClaimFrequencies[] = {"1", "6", "7", "8"};
constexpr std::string_view kAssignments[] = {"A", "B", "C", "P"};
constexpr std::string_view kSpecialPrograms[] = {"01", "02", "03", "05", "07", "08", "09"};
constexpr std::string_view kParticipation[] = {"P"};
constexpr std::string_view kDelayReasons[] = {"1", "2", "3", "4", "5", "6",
                                              "7", "8", "9", "10", "11"};
constexpr std::string_view kClaimDates[] = {"454", "304", "431", "453", "438", "439",
                                            "484", "455", "471", "360", "361", "297",
                                            "296", "435", "096", "090", "091"};
constexpr std::string_view kAdjudicationDate[] = {"573"};
constexpr std::string_view kLineDates[] = {"472", "607", "463", "461", "304", "738", "739", "119",
                                           "480", "481", "011", "431", "455", "453", "454", "438"};
constexpr std::string_view kAccidentDateFormats[] = {"D8", "DT"};
constexpr std::string_view kServiceDateFormats[] = {"D8", "RD8"};
constexpr std::string_view kReportTypes[] = {"77", "AS", "B2", "B3", "B4", "CT", "DA",
                                             "DG", "DS", "EB", "MT", "NN", "OB", "OZ",
                                             "PN", "PO", "PZ", "RB", "RR", "RT"};
constexpr std::string_view kReportTransmissions[] = {"AA", "BM", "EL", "EM", "FX"};
constexpr std::string_view kCertificateOfNecessity[] = {"CT"};
constexpr std::string_view kCertificateTransmissions[] = {"AB", "AD", "AF", "AG", "NS"};
constexpr std::string_view kAttachmentControl[] = {"AC"};
constexpr std::string_view kClaimAmounts[] = {"MA", "F5", "NE"};
constexpr std::string_view kOtherPayerAmounts[] = {"D",  "AAE", "B6", "F2", "AU",
                                                   "D8", "DY",  "F5", "T",  "T2"};
constexpr std::string_view kLineAmounts[] = {"T", "AAE", "F4"};
constexpr std::string_view kClaimNotes[] = {"ADD", "CER", "DCP", "DGN", "PMT", "TPO"};
constexpr std::string_view kLineNotes[] = {"ADD", "DCP", "PMT", "TPO"};
constexpr std::string_view kPounds[] = {"LB"};
constexpr std::string_view kTransportCodes[] = {"I", "R", "T", "X"};
constexpr std::string_view kTransportReasons[] = {"A", "B", "C", "D", "E"};
constexpr std::string_view kMiles[] = {"DH"};
constexpr std::string_view kTreatmentPeriods[] = {"DA", "MO", "WK", "YR"};
constexpr std::string_view kPatientConditions[] = {"A", "C", "D", "E", "F", "G", "M"};
constexpr std::string_view kClaimConditionCategories[] = {"07", "E1", "E2", "E3", "75", "ZZ"};
constexpr std::string_view kLineConditionCategories[] = {"07", "70", "09", "11"};
constexpr std::string_view kVisionConditions[] = {"L1", "L2", "L3", "L4", "L5"};
constexpr std::string_view kHomebound[] = {"IH"};
constexpr std::string_view kEpsdtReferrals[] = {"AV", "NU", "S2", "ST"};
constexpr std::string_view kHospiceEmployee[] = {"65"};
constexpr std::string_view kMedicalEquipmentConditions[] = {"37", "38", "AL", "P1", "ZV"};
constexpr std::string_view kPrincipalDiagnosis[] = {"BK"};
constexpr std::string_view kOtherDiagnosis[] = {"BF"};
constexpr std::string_view kDisciplines[] = {"AI", "MS", "OT", "PT", "SN", "ST"};
constexpr std::string_view kVisits[] = {"VS"};
constexpr std::string_view kVisitDurations[] = {"7", "35"};
constexpr std::string_view kLineVisitDurations[] = {"7", "34", "35"};
constexpr std::string_view kProcedureQualifiers[] = {"HC", "IV", "N4", "ZZ"};
constexpr std::string_view kAdjudicatedProcedureQualifiers[] = {"HC", "IV", "ZZ"};
constexpr std::string_view kServiceUnits[] = {"F2", "MJ", "UN"};
constexpr std::string_view kDiagnosisPointers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr std::string_view kCopayStatus[] = {"0"};
constexpr std::string_view kMeasurementReferences[] = {"OG", "TR"};
constexpr std::string_view kMeasurements[] = {"GRA", "HT", "R1", "R2", "R3", "R4", "ZO"};
constexpr std::string_view kDrugCode[] = {"N4"};
constexpr std::string_view kDrugUnits[] = {"F2", "GR", "ML", "UN"};

// The table. Rows for one element in particular loops or segments come
// before the element's general row.
constexpr CodeList kCodeLists[] = {
    // Interchange, group and transaction set.
    {"ISA01", "", "", "an authorization information qualifier", kGuide, kIsa01},
    {"ISA03", "", "", "a security information qualifier", kGuide, kIsa03},
    {"ISA05 ISA07", "", "", "an interchange ID qualifier", kGuide, kInterchangeIdQualifiers},
    {"ISA11", "", "", "an interchange control standards identifier", kGuide, kIsa11},
    {"ISA12", "", "", "an interchange control version number", kGuide, kIsa12},
    {"ISA14", "", "", "an acknowledgment request code", kGuide, kIsa14},
    {"ISA15", "", "", "a usage indicator (P production, T test)", kGuide, kIsa15},
    {"GS01", "", "", "a functional identifier code", kGuide, kGs01},
    {"GS07", "", "", "a responsible agency code", kGuide, kGs07},
    {"GS08", "", "", "a version code", kGuide, kGs08},
    {"ST01", "", "", "a transaction set identifier code", kGuide, kSt01},
    {"BHT01", "", "", "a hierarchical structure code", kGuide, kBht01},
    {"BHT02", "", "", "a transaction set purpose code", kGuide, kBht02},
    {"BHT06", "", "", "a claim or encounter identifier", kGuide, kBht06},
    // Names (NM1).
    {"NM101", "1000A", "", "a submitter entity code", kGuide, kSubmitter},
    {"NM101", "1000B", "", "a receiver entity code", kGuide, kReceiver},
    {"NM101", "2010AA", "", "a billing provider entity code", kGuide, kBillingProvider},
    {"NM101", "2010AB", "", "a pay-to provider entity code", kGuide, kPayToProvider},
    {"NM101", "2010BA 2330A", "", "an insured entity code", kGuide, kInsured},
    {"NM101", "2010BB 2330B", "", "a payer entity code", kGuide, kPayer},
    {"NM101", "2010BC", "", "a responsible party entity code", kGuide, kResponsibleParty},
    {"NM101", "2010CA", "", "a patient entity code", kGuide, kPatient},
    {"NM101", "2310A", "", "a referring provider entity code", kGuide, kReferringProvider},
    {"NM101", "2310B 2420A", "", "a rendering provider entity code", kGuide, kRenderingProvider},
    {"NM101", "2310C 2420B", "", "a purchased service provider entity code", kGuide,
     kPurchasedServiceProvider},
    {"NM101", "2310D", "", "a service facility entity code", kGuide, kFacilityEntities},
    {"NM101", "2310E", "", "a supervising provider entity code", kGuide, kSupervisingProvider},
    {"NM102", "1000B 2010BB 2310D 2330B", "", "an entity type of an organization", kGuide,
     kEntityOrganization},
    {"NM102", "2010CA 2310E", "", "an entity type of a person", kGuide, kEntityPerson},
    {"NM102", "", "", "an entity type qualifier (1 person, 2 organization)", kGuide,
     kEntityPersonOrOrganization},
    {"NM108", "1000A 1000B", "", "an electronic transmitter identification qualifier", kGuide,
     kElectronicTransmitterId},
    {"NM108", "2010BA 2010CA 2330A", "", "a member identification qualifier", kGuide,
     kMemberIdQualifiers},
    {"NM108", "2010BB 2330B", "", "a payer identification qualifier", kGuide, kPayerIdQualifiers},
    {"NM108", "", "", "a provider identification qualifier", kGuide, kProviderIdQualifiers},
    // Contacts (PER).
    {"PER01", "", "", "a contact function code", kGuide, kContactFunction},
    {"PER03", "2010AA", "", "a communication number qualifier", kGuide,
     kProviderCommunicationQualifiers},
    {"PER05 PER07", "2010AA", "", "a communication number qualifier", kGuide,
     kMoreProviderCommunicationQualifiers},
    {"PER03", "", "", "a communication number qualifier", kGuide, kCommunicationQualifiers},
    {"PER05 PER07", "", "", "a communication number qualifier", kGuide,
     kMoreCommunicationQualifiers},
    // Addresses (N4).
    {"N402", "", "", "a state or province code", kStateSource, kStates},
    // Hierarchy (HL) and provider specialty (PRV).
    {"HL03", "", "", "a hierarchical level code", kGuide, kLevelCodes},
    {"HL04", "", "", "a hierarchical child code", kGuide, kChildCodes},
    {"PRV01", "2000A", "", "a billing provider code", kGuide, kBillingProviderCodes},
    {"PRV01", "2310A", "", "a referring provider code", kGuide, kReferringProviderCode},
    {"PRV01", "2310B 2420A", "", "a performing provider code", kGuide, kPerformingProviderCode},
    {"PRV02", "", "", "a taxonomy code qualifier", kGuide, kTaxonomyQualifier},
    // Subscribers (SBR), patients (PAT) and demographics (DMG).
    {"SBR01", "", "", "a payer responsibility code", kGuide, kPayerResponsibility},
    {"SBR02", "2000B", "", "a relationship code of a subscriber who is the patient", kGuide, kSelf},
    {"SBR02", "2320", "", "an individual relationship code", kGuide, kOtherSubscriberRelationships},
    {"SBR05", "2000B", "", "an insurance type code of a Medicare secondary claim", kGuide,
     kMedicareSecondaryTypes},
    {"SBR05", "2320", "", "an insurance type code", kGuide, kOtherInsuranceTypes},
    {"SBR09", "", "", "a claim filing indicator code", kGuide, kClaimFilingIndicators},
    {"PAT01", "2000C", "", "a relationship code of a patient who is not the subscriber", kGuide,
     kPatientRelationships},
    {"PAT05", "", "", "a date format qualifier", kGuide, kD8},
    {"PAT07", "", "", "a unit of the patient's weight", kGuide, kPounds01},
    {"PAT09", "", "", "a pregnancy indicator", kGuide, kYes},
    {"DMG01", "", "", "a date format qualifier", kGuide, kD8},
    {"DMG03", "", "", "a gender code (F, M or U)", kGuide, kGenders},
    // References (REF).
    {"REF02", "", "REF01=87", "a transmission type code", kGuide, kTransmissionTypes},
    {"REF02", "2300", "REF01=4N", "a service authorization exception code", kGuide,
     kAuthorizationExceptions},
    {"REF01", "header", "", "a transmission type qualifier", kGuide, kTransmissionTypeQualifier},
    {"REF01", "2010AA", "", "a billing provider reference qualifier", kGuide,
     kBillingProviderIdQualifiers},
    {"REF01", "2010AB", "", "a pay-to provider reference qualifier", kGuide,
     kPayToProviderIdQualifiers},
    {"REF01", "2010BA 2010CA", "", "a reference qualifier of an insured or patient", kGuide,
     kPersonAndClaimIdQualifiers},
    {"REF01", "2330A", "", "a reference qualifier of an insured", kGuide, kPersonIdQualifiers},
    {"REF01", "2010BB", "", "a payer reference qualifier", kGuide, kPayerReferenceQualifiers},
    {"REF01", "2300", "", "a claim reference qualifier", kGuide, kClaimReferenceQualifiers},
    {"REF01", "2310A 2310B 2310E 2420A", "", "a provider reference qualifier", kGuide,
     kProviderIdQualifiers12},
    {"REF01", "2310C 2420B", "", "a purchased service provider reference qualifier", kGuide,
     kPurchasedServiceIdQualifiers},
    {"REF01", "2310D", "", "a service facility reference qualifier", kGuide,
     kFacilityIdQualifiers},
    {"REF01", "2330B", "", "a reference qualifier of the other payer", kGuide,
     kOtherPayerReferenceQualifiers},
    {"REF01", "2400", "", "a service line reference qualifier", kGuide, kLineReferenceQualifiers},
    {"REF01", "2410", "", "a prescription number qualifier", kGuide, kPrescriptionQualifier},
    // The claim (CLM).
    {"CLM05-1", "", "", "a place of service code", kPlaceOfServiceSource, kPlacesOfService},
    {"CLM05-3", "", "", "a claim frequency code", kFrequencySource, kClaimFrequencies},
    {"CLM06", "", "", "a provider signature indicator (Y or N)", kGuide, kYesNo},
    {"CLM07", "", "", "a Medicare assignment code", kGuide, kAssignments},
    {"CLM08", "", "", "a benefits assignment indicator (Y or N)", kGuide, kYesNo},
    {"CLM09", "", "", "a release of information code", kGuide, kReleaseOfInformation},
    {"CLM10", "", "", "a patient signature source code", kGuide, kSignatureSources},
    {"CLM11-1 CLM11-2 CLM11-3", "", "", "a related causes code", kGuide, kRelatedCauses},
    {"CLM11-4", "", "", "a state or province code of the accident", kStateSource, kStates},
    {"CLM12", "", "", "a special program code", kGuide, kSpecialPrograms},
    {"CLM16", "", "", "a participation agreement code", kGuide, kParticipation},
    {"CLM20", "", "", "a delay reason code", kGuide, kDelayReasons},
    // Dates (DTP).
    {"DTP01", "2300", "", "a claim date qualifier", kGuide, kClaimDates},
    {"DTP01", "2330B 2430", "", "an adjudication date qualifier", kGuide, kAdjudicationDate},
    {"DTP01", "2400", "", "a service line date qualifier", kGuide, kLineDates},
    {"DTP02", "2300", "DTP01=439", "a date format qualifier", kGuide, kAccidentDateFormats},
    {"DTP02", "2400", "DTP01=472", "a date format qualifier", kGuide, kServiceDateFormats},
    {"DTP02", "", "", "a date format qualifier", kGuide, kD8},
    // Attachments (PWK), contracts (CN1), amounts (AMT) and notes (NTE).
    {"PWK01", "2400", "", "a certificate of medical necessity code", kGuide,
     kCertificateOfNecessity},
    {"PWK02", "2400", "", "a certificate transmission code", kGuide, kCertificateTransmissions},
    {"PWK01", "", "", "an attachment report type code", kGuide, kReportTypes},
    {"PWK02", "", "", "an attachment transmission code", kGuide, kReportTransmissions},
    {"PWK05", "", "", "an attachment control number qualifier", kGuide, kAttachmentControl},
    {"CN101", "2400", "", "a contract type code", kGuide, kLineContractTypes},
    {"CN101", "", "", "a contract type code", kGuide, kContractTypes},
    {"AMT01", "2300", "", "a claim amount qualifier", kGuide, kClaimAmounts},
    {"AMT01", "2320", "", "an amount qualifier of the other payer", kGuide, kOtherPayerAmounts},
    {"AMT01", "2400", "", "a service line amount qualifier", kGuide, kLineAmounts},
    {"NTE01", "2400", "", "a line note reference code", kGuide, kLineNotes},
    {"NTE01", "", "", "a claim note reference code", kGuide, kClaimNotes},
    // Ambulance (CR1), spinal manipulation (CR2) and conditions (CRC).
    {"CR101", "", "", "a weight unit", kGuide, kPounds},
    {"CR103", "", "", "an ambulance transport code", kGuide, kTransportCodes},
    {"CR104", "", "", "an ambulance transport reason code", kGuide, kTransportReasons},
    {"CR105", "", "", "a distance unit", kGuide, kMiles},
    {"CR203 CR204", "", "", "a subluxation level code", kGuide, kSubluxationLevels},
    {"CR205", "", "", "a treatment period unit", kGuide, kTreatmentPeriods},
    {"CR208", "", "", "a patient condition code", kGuide, kPatientConditions},
    {"CR209 CR212", "", "", "a yes or no condition (Y or N)", kGuide, kYesNo},
    {"CRC01", "2400", "", "a service line condition category", kGuide, kLineConditionCategories},
    {"CRC01", "", "", "a claim condition category", kGuide, kClaimConditionCategories},
    {"CRC02", "", "CRC01=75", "a homebound indicator", kGuide, kYes},
    {"CRC02", "", "", "a certification condition indicator (Y or N)", kGuide, kYesNo},
    {"CRC03 CRC04 CRC05 CRC06 CRC07", "", "CRC01=07", "an ambulance certification condition code",
     kGuide, kAmbulanceConditions},
    {"CRC03 CRC04 CRC05 CRC06 CRC07", "", "CRC01=E1 E2 E3", "a vision condition code", kGuide,
     kVisionConditions},
    {"CRC03", "", "CRC01=75", "a homebound condition code", kGuide, kHomebound},
    {"CRC03 CRC04 CRC05", "", "CRC01=ZZ", "an EPSDT referral code", kGuide, kEpsdtReferrals},
    {"CRC03", "", "CRC01=70", "a hospice employee condition code", kGuide, kHospiceEmployee},
    {"CRC03 CRC04 CRC05 CRC06 CRC07", "", "CRC01=09 11",
     "a medical equipment condition code", kGuide, kMedicalEquipmentConditions},
    // Diagnoses (HI) and home health (CR7, HSD).
    {"HI01-1", "", "", "a principal diagnosis qualifier", kGuide, kPrincipalDiagnosis},
    {"HI02-1 HI03-1 HI04-1 HI05-1 HI06-1 HI07-1 HI08-1", "", "", "a diagnosis qualifier", kGuide,
     kOtherDiagnosis},
    {"CR701", "", "", "a discipline type code", kGuide, kDisciplines},
    {"HSD01", "", "", "a visits qualifier", kGuide, kVisits},
    {"HSD03", "", "", "a frequency period code", kGuide, kFrequencyPeriods},
    {"HSD05", "2400", "", "a visit duration unit", kGuide, kLineVisitDurations},
    {"HSD05", "", "", "a visit duration unit", kGuide, kVisitDurations},
    {"HSD07", "2400", "", "a calendar pattern code", kGuide, kLineCalendarPatterns},
    {"HSD07", "", "", "a calendar pattern code", kGuide, kCalendarPatterns},
    {"HSD08", "", "", "a delivery pattern time code", kGuide, kPatternTimes},
    // Other payers (CAS, OI).
    {"CAS01", "", "", "a claim adjustment group code", kGuide, kAdjustmentGroups},
    {"OI03", "", "", "a benefits assignment indicator (Y or N)", kGuide, kYesNo},
    {"OI04", "", "", "a patient signature source code", kGuide, kSignatureSources},
    {"OI06", "", "", "a release of information code", kGuide, kReleaseOfInformation},
    // Service lines (SV1, MEA, LIN, CTP, SVD).
    {"SV101-1", "", "", "a procedure code qualifier", kGuide, kProcedureQualifiers},
    {"SV103", "", "", "a unit of the service (F2, MJ or UN)", kGuide, kServiceUnits},
    {"SV105", "", "", "a place of service code", kPlaceOfServiceSource, kPlacesOfService},
    {"SV107-1 SV107-2 SV107-3 SV107-4", "", "", "a diagnosis pointer (1 to 8)", kGuide,
     kDiagnosisPointers},
    {"SV109 SV111 SV112", "", "", "a yes condition (Y)", kGuide, kYes},
    {"SV115", "", "", "a co-pay status code", kGuide, kCopayStatus},
    {"MEA01", "", "", "a measurement reference code", kGuide, kMeasurementReferences},
    {"MEA02", "", "", "a measurement qualifier", kGuide, kMeasurements},
    {"LIN02", "", "", "a drug code qualifier", kGuide, kDrugCode},
    {"CTP05-1", "", "", "a drug unit code", kGuide, kDrugUnits},
    {"SVD03-1", "", "", "a procedure code qualifier", kGuide, kAdjudicatedProcedureQualifiers},
};

// --- The index ---------------------------------------------------------------

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    if (blank != 0) words.push_back(text.substr(0, blank));
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return words;
}

// An element's place in a segment, from its name: "CLM05-1" is element 5,
// component 1 of "CLM".
struct ElementPlace {
  std::string_view segment;
  std::size_t element = 0;
  std::size_t component = 0;
};

ElementPlace PlaceOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  const std::string_view simple = name.substr(0, dash);
  ElementPlace place;
  place.segment = simple.substr(0, simple.size() - 2);
  place.element = static_cast<std::size_t>((simple[simple.size() - 2] - '0') * 10 +
                                           (simple.back() - '0'));
  if (dash != std::string_view::npos) {
    place.component = static_cast<std::size_t>(std::stoi(std::string(name.substr(dash + 1))));
  }
  return place;
}

// A row, made ready for the lookups of one element.
struct Entry {
  std::size_t element;
  std::size_t component;
  std::vector<std::string_view> loops;  // empty: every loop
  std::size_t when_element = 0;         // 0: no condition
  std::vector<std::string_view> when_values;
  const CodeList* list;
};

struct SegmentIdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
};
using Index = std::unordered_map<std::string_view, std::vector<Entry>, SegmentIdHash, std::equal_to<>>;

const Index& EntriesBySegment() {
  static const Index index = [] {
    Index made;
    for (const CodeList& list : kCodeLists) {
      for (std::string_view name : Words(list.elements)) {
        const ElementPlace place = PlaceOf(name);
        Entry entry{place.element, place.component, Words(list.loops), 0, {}, &list};
        if (!list.when.empty()) {
          const std::size_t equals = list.when.find('=');
          entry.when_element = PlaceOf(list.when.substr(0, equals)).element;
          entry.when_values = Words(list.when.substr(equals + 1));
        }
        made[place.segment].push_back(std::move(entry));
      }
    }
    return made;
  }();
  return index;
}

bool Contains(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

std::span<const CodeList> CodeLists() { return kCodeLists; }

const CodeList* CodeListOf(std::span<const std::string_view> elements, std::string_view loop,
                           std::size_t element, std::size_t component) {
  if (elements.empty()) return nullptr;
  const Index& index = EntriesBySegment();
  const auto found = index.find(elements[0]);
  if (found == index.end()) return nullptr;
  for (const Entry& entry : found->second) {
    if (entry.element != element || entry.component != component) continue;
    if (!entry.loops.empty() && !Contains(entry.loops, loop)) continue;
    if (entry.when_element != 0) {
      const std::string_view condition =
          entry.when_element < elements.size() ? elements[entry.when_element] : std::string_view();
      if (!Contains(entry.when_values, condition)) continue;
    }
    return entry.list;
  }
  return nullptr;
}

bool HoldsCode(const CodeList& list, std::string_view value) {
  return std::find(list.codes.begin(), list.codes.end(), value) != list.codes.end();
}

std::string CodeFinding(const CodeList& list, std::string_view value) {
  const std::string quoted = "\"" + std::string(value) + "\"";
  if (list.codes.size() == 1) {
    return "must be \"" + std::string(list.codes.front()) + "\", not " + quoted;
  }
  std::string finding = quoted + " is not " + std::string(list.meaning);
  constexpr std::size_t kNamedCodes = 6;
  const bool meaning_names_them = list.meaning.find('(') != std::string_view::npos;
  if (list.codes.size() <= kNamedCodes && !meaning_names_them) {
    finding += " (";
    for (std::size_t n = 0; n < list.codes.size(); ++n) {
      if (n > 0) finding += n + 1 == list.codes.size() ? " or " : ", ";
      finding += list.codes[n];
    }
    finding += ")";
  }
  return finding;
}

}  // namespace emc::x12
