#include "tools/x12_returns/uploaded_claim_file.h"

#include "tools/x12_returns/interchange_segments.h"

namespace emc::tools {

namespace {

NamedParty PartyOf(const Segment& nm1) {
  return NamedParty{nm1[2], nm1[3], nm1[4], nm1[5], nm1[8], nm1[9]};
}

base::Cents AmountOf(const std::string& text) { return ParseAmount(text).value_or(base::Cents()); }

// Walks the segments of one interchange. The loops of an 837 are known by
// the segments that open them: HL opens a level (20 billing provider, 22
// subscriber, 23 patient), CLM a claim, LX a service line; a segment
// belongs to the loop opened last.
class ClaimFileReader {
 public:
  UploadedInterchange Read(const std::vector<Segment>& segments) {
    for (const Segment& segment : segments) Take(segment);
    return std::move(interchange_);
  }

 private:
  enum class Named { kOther, kPayer };

  void Take(const Segment& s) {
    if (s.Is("ISA")) {
      interchange_ = UploadedInterchange{s[5], s[6], s[7], s[8], s[9], s[10], s[13], s[15], {}};
    } else if (s.Is("GS")) {
      interchange_.groups.push_back(UploadedGroup{s[1], s[2], s[3], s[4], s[5], s[6], {}});
      set_ = nullptr;
    } else if (s.Is("ST")) {
      if (interchange_.groups.empty()) return;
      interchange_.groups.back().sets.push_back(UploadedTransactionSet{s[2], {}, {}, {}, {}});
      set_ = &interchange_.groups.back().sets.back();
      claim_ = nullptr;
      line_ = nullptr;
      level_.clear();
    } else if (set_ != nullptr) {
      TakeInSet(s);
    }
  }

  void TakeInSet(const Segment& s) {
    if (s.Is("SE")) {
      set_ = nullptr;
      claim_ = nullptr;
      line_ = nullptr;
    } else if (s.Is("HL")) {
      level_ = s[3];
      claim_ = nullptr;
      line_ = nullptr;
      if (level_ == "22") {
        subscriber_ = {};
        payer_ = {};
        payer_address_.reset();
        payer_responsibility_.clear();
        filing_indicator_.clear();
      }
      patient_.reset();
    } else if (s.Is("CLM")) {
      set_->claims.push_back(UploadedClaim{s[1], AmountOf(s[2]), payer_responsibility_,
                                           filing_indicator_, subscriber_, patient_, payer_,
                                           payer_address_, {}});
      claim_ = &set_->claims.back();
      line_ = nullptr;
    } else if (claim_ != nullptr) {
      TakeInClaim(s);
    } else {
      TakeBeforeClaim(s);
    }
  }

  void TakeBeforeClaim(const Segment& s) {
    if (s.Is("NM1")) {
      named_ = Named::kOther;
      if (s.Is("NM1", "41")) set_->submitter = PartyOf(s);
      if (s.Is("NM1", "40")) set_->receiver = PartyOf(s);
      if (s.Is("NM1", "85")) set_->billing_provider = PartyOf(s);
      if (s.Is("NM1", "IL")) subscriber_ = PartyOf(s);
      if (s.Is("NM1", "QC")) patient_ = PartyOf(s);
      if (s.Is("NM1", "PR")) {
        payer_ = PartyOf(s);
        named_ = Named::kPayer;
      }
    } else if (s.Is("SBR") && level_ == "22") {
      payer_responsibility_ = s[1];
      filing_indicator_ = s[9];
    } else if (named_ == Named::kPayer && s.Is("N3")) {
      payer_address_ = PostalAddress{s[1], "", "", ""};
    } else if (named_ == Named::kPayer && s.Is("N4") && payer_address_) {
      payer_address_->city = s[1];
      payer_address_->state = s[2];
      payer_address_->zip = s[3];
    }
  }

  void TakeInClaim(const Segment& s) {
    if (s.Is("LX")) {
      claim_->lines.emplace_back();
      line_ = &claim_->lines.back();
    } else if (line_ == nullptr) {
      return;
    } else if (s.Is("SV1")) {
      line_->procedure = s[1];
      line_->charge = AmountOf(s[2]);
      line_->units = s[4];
    } else if (s.Is("DTP", "472")) {
      line_->date_format = s[2];
      line_->service_date = s[3];
    } else if (s.Is("REF", "6R")) {
      line_->line_control = s[2];
    }
  }

  UploadedInterchange interchange_;
  UploadedTransactionSet* set_ = nullptr;
  UploadedClaim* claim_ = nullptr;
  UploadedLine* line_ = nullptr;
  std::string level_;
  Named named_ = Named::kOther;
  NamedParty subscriber_;
  std::optional<NamedParty> patient_;
  NamedParty payer_;
  std::optional<PostalAddress> payer_address_;
  std::string payer_responsibility_;
  std::string filing_indicator_;
};

}  // namespace

long ControlNumberOf(const UploadedInterchange& upload) {
  long number = 0;
  for (char c : upload.control_number) {
    if (c < '0' || c > '9' || number > 100'000'000) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::optional<UploadedInterchange> ReadUploadedClaimFile(std::string_view claim_file) {
  const std::optional<std::vector<Segment>> segments = ReadInterchange(claim_file);
  if (!segments) return std::nullopt;
  return ClaimFileReader().Read(*segments);
}

std::optional<base::Cents> ParseAmount(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  return base::Cents::Parse(text);
}

}  // namespace emc::tools
