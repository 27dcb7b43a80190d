#include "x12_837/claim_file_check.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "x12_837/segment_rules.h"

namespace emc::x12 {

namespace {

// The findings of a check, in order. A finding known only by its text (the
// form of the file, sums across a claim) has no parts.
class FindingList {
 public:
  void push_back(std::string text) { all_.push_back({0, "", "", text, std::move(text)}); }
  void push_back(ClaimFileFinding finding) { all_.push_back(std::move(finding)); }
  std::vector<ClaimFileFinding> Take() && { return std::move(all_); }
  bool empty() const { return all_.empty(); }

 private:
  std::vector<ClaimFileFinding> all_;
};


// ---------------------------------------------------------------------------
// Segments of the file

struct Segment {
  std::size_t position = 0;  // 1 for the first segment of the file
  std::string text;          // without terminator or label
  std::vector<std::string> elements;  // [0] the identifier, [n] element n

  const std::string& id() const { return elements[0]; }
  std::string Element(std::size_t n) const { return n < elements.size() ? elements[n] : ""; }
};

std::vector<std::string> SplitElements(const std::string& text) {
  std::vector<std::string> parts;
  parts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '*')) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('*', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Cuts a claim file, in either form, into its segments as its bytes arrive,
// so that a file of any size is checked in little memory. Form findings go
// to `findings`. An empty segment ("~~", or a line with nothing behind its
// label) is handed on as empty text, for the check to report.
class SegmentReader {
 public:
  explicit SegmentReader(FindingList& findings) : findings_(findings) {}

  // Feeds the next bytes; calls `segment` for every segment text completed.
  template <typename OnSegment>
  void Feed(std::string_view bytes, OnSegment&& segment) {
    if (!form_known_ && !bytes.empty()) {
      // A working file's first line carries a trace label and its form feed.
      const std::string_view head = bytes.substr(0, 64);
      working_file_ = head.find('\f') != std::string_view::npos;
      form_known_ = true;
    }
    pending_.append(bytes);
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = pending_.find(working_file_ ? '\n' : '~', start);
      if (end == std::string::npos) break;
      Take(std::string_view(pending_).substr(start, end - start), segment);
      start = end + 1;
    }
    pending_.erase(0, start);
  }

  // The end of the file.
  template <typename OnSegment>
  void Finish(OnSegment&& segment) {
    std::string_view rest = pending_;
    while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
    if (!rest.empty()) {
      findings_.push_back(working_file_ ? "the working file's last line does not end with CR LF"
                                        : "the file does not end with a segment terminator");
      Take(rest, segment, /*last=*/true);
    }
    pending_.clear();
  }

 private:
  template <typename OnSegment>
  void Take(std::string_view piece, OnSegment&& segment, bool last = false) {
    ++lines_;
    if (!working_file_) {
      // Line breaks between segments are tolerated, as translators do.
      while (!piece.empty() && (piece.front() == '\r' || piece.front() == '\n')) piece.remove_prefix(1);
      segment(piece);
      return;
    }
    if (!last) {
      if (piece.empty() || piece.back() != '\r') {
        findings_.push_back("line " + std::to_string(lines_) + " does not end with CR LF");
      } else {
        piece.remove_suffix(1);
      }
    }
    const std::size_t form_feed = piece.find('\f');
    if (form_feed == std::string_view::npos) {
      findings_.push_back("line " + std::to_string(lines_) + " has no trace label");
      segment(piece);
    } else {
      segment(piece.substr(form_feed + 1));
    }
  }

  FindingList& findings_;
  std::string pending_;
  bool form_known_ = false;
  bool working_file_ = false;
  std::size_t lines_ = 0;
};

// ---------------------------------------------------------------------------
// The loops of a transaction set

struct Loop;

// One entry of a loop: a segment, or a loop that begins with a segment.
struct Entry {
  std::string_view segment;
  int qualifier_element = 0;  // 0: any qualifier
  std::vector<std::string_view> qualifiers;
  int max_use = 1;
  bool required = false;
  const Loop* loop = nullptr;
};

struct Loop {
  std::string_view name;
  std::vector<Entry> entries;  // the first is the segment that begins the loop
};

Entry Seg(std::string_view id, int max_use = 1, bool required = false) {
  return {id, 0, {}, max_use, required, nullptr};
}
// A segment told apart by the code in one of its elements (NM101, HL03).
Entry Coded(std::string_view id, int element, std::vector<std::string_view> qualifiers,
            int max_use = 1, bool required = false) {
  return {id, element, std::move(qualifiers), max_use, required, nullptr};
}
Entry Sub(const Loop& loop, int max_use = 1, bool required = false) {
  return {{}, 0, {}, max_use, required, &loop};
}

constexpr bool kRequired = true;
constexpr int kMany = 1 << 30;

Loop MakeTransaction() {
  static const Loop l1000A{"1000A", {Coded("NM1", 1, {"41"}, 1, kRequired), Seg("PER", 2, kRequired)}};
  static const Loop l1000B{"1000B", {Coded("NM1", 1, {"40"}, 1, kRequired)}};
  static const Loop l2010AA{"2010AA", {Coded("NM1", 1, {"85"}, 1, kRequired), Seg("N3", 1, kRequired),
                                       Seg("N4", 1, kRequired), Seg("REF", 8), Seg("PER", 2)}};
  static const Loop l2010AB{"2010AB", {Coded("NM1", 1, {"87"}, 1, kRequired), Seg("N3"), Seg("N4"),
                                       Seg("REF", 5)}};
  static const Loop l2010BA{"2010BA", {Coded("NM1", 1, {"IL"}, 1, kRequired), Seg("N3"), Seg("N4"),
                                       Seg("DMG"), Seg("REF", 4)}};
  static const Loop l2010BB{"2010BB", {Coded("NM1", 1, {"PR"}, 1, kRequired), Seg("N3"), Seg("N4"),
                                       Seg("REF", 5)}};
  static const Loop l2010BC{"2010BC", {Coded("NM1", 1, {"QD"}, 1, kRequired), Seg("N3"), Seg("N4")}};
  static const Loop l2010CA{"2010CA", {Coded("NM1", 1, {"QC"}, 1, kRequired), Seg("N3", 1, kRequired),
                                       Seg("N4", 1, kRequired), Seg("DMG", 1, kRequired),
                                       Seg("REF", 5)}};
  static const Loop l2305{"2305", {Seg("CR7", 1, kRequired), Seg("HSD", 12)}};
  static const Loop l2310A{"2310A", {Coded("NM1", 1, {"DN", "P3"}, 1, kRequired), Seg("PRV"),
                                     Seg("REF", 5)}};
  static const Loop l2310B{"2310B", {Coded("NM1", 1, {"82"}, 1, kRequired), Seg("PRV"),
                                     Seg("REF", 5)}};
  static const Loop l2310C{"2310C", {Coded("NM1", 1, {"QB"}, 1, kRequired), Seg("REF", 3)}};
  static const Loop l2310D{"2310D", {Coded("NM1", 1, {"77", "FA", "LI", "TL"}, 1, kRequired),
                                     Seg("N3", 1, kRequired), Seg("N4", 1, kRequired),
                                     Seg("REF", 5)}};
  static const Loop l2310E{"2310E", {Coded("NM1", 1, {"DQ"}, 1, kRequired), Seg("REF", 5)}};
  static const Loop l2330A{"2330A", {Coded("NM1", 1, {"IL"}, 1, kRequired), Seg("N3"), Seg("N4"),
                                     Seg("REF", 3)}};
  static const Loop l2330B{"2330B", {Coded("NM1", 1, {"PR"}, 1, kRequired), Seg("PER", 2),
                                     Seg("DTP"), Seg("REF", 6)}};
  static const Loop l2320{"2320", {Seg("SBR", 1, kRequired), Seg("CAS", 5), Seg("AMT", 15),
                                   Seg("DMG"), Seg("OI", 1, kRequired), Seg("MOA"),
                                   Sub(l2330A, 1, kRequired), Sub(l2330B, 1, kRequired)}};
  static const Loop l2410{"2410", {Seg("LIN", 1, kRequired), Seg("CTP", 1, kRequired),
                                   Seg("REF")}};
  static const Loop l2420A{"2420A", {Coded("NM1", 1, {"82"}, 1, kRequired), Seg("PRV"),
                                     Seg("REF", 5)}};
  static const Loop l2420B{"2420B", {Coded("NM1", 1, {"QB"}, 1, kRequired), Seg("REF", 3)}};
  static const Loop l2420C{"2420C", {Coded("NM1", 1, {"77", "FA", "LI", "TL"}, 1, kRequired),
                                     Seg("N3", 1, kRequired), Seg("N4", 1, kRequired),
                                     Seg("REF", 5)}};
  static const Loop l2420D{"2420D", {Coded("NM1", 1, {"DQ"}, 1, kRequired), Seg("REF", 5)}};
  static const Loop l2420E{"2420E", {Coded("NM1", 1, {"DK"}, 1, kRequired), Seg("N3"), Seg("N4"),
                                     Seg("REF", 5), Seg("PER")}};
  static const Loop l2420F{"2420F", {Coded("NM1", 1, {"DN", "P3"}, 1, kRequired), Seg("PRV"),
                                     Seg("N3"), Seg("N4"), Seg("REF", 5)}};
  static const Loop l2430{"2430", {Seg("SVD", 1, kRequired), Seg("CAS", 99),
                                   Seg("DTP", 1, kRequired)}};
  static const Loop l2400{"2400",
                          {Seg("LX", 1, kRequired), Seg("SV1", 1, kRequired), Seg("PWK", 10),
                           Seg("CR1"), Seg("CR2"), Seg("CRC", 3), Seg("DTP", 20, kRequired),
                           Seg("MEA", 5), Seg("CN1"), Seg("REF", 17), Seg("AMT", 3), Seg("K3", 10),
                           Seg("NTE"), Seg("PS1"), Seg("HSD"), Sub(l2410), Sub(l2420A),
                           Sub(l2420B), Sub(l2420C), Sub(l2420D), Sub(l2420E), Sub(l2420F, 2),
                           Sub(l2430, 25)}};
  static const Loop l2300{"2300",
                          {Seg("CLM", 1, kRequired), Seg("DTP", 20), Seg("PWK", 10), Seg("CN1"),
                           Seg("AMT", 3), Seg("REF", 14), Seg("K3", 10), Seg("NTE"), Seg("CR1"),
                           Seg("CR2"), Seg("CRC", 8), Seg("HI", 1, kRequired), Seg("HCP"),
                           Sub(l2305), Sub(l2310A, 2), Sub(l2310B), Sub(l2310C), Sub(l2310D),
                           Sub(l2310E), Sub(l2320, 10), Sub(l2400, 50, kRequired)}};
  static const Loop l2000C{"2000C", {Coded("HL", 3, {"23"}, 1, kRequired), Seg("PAT", 1, kRequired),
                                     Sub(l2010CA, 1, kRequired), Sub(l2300, 100)}};
  static const Loop l2000B{"2000B", {Coded("HL", 3, {"22"}, 1, kRequired), Seg("SBR", 1, kRequired),
                                     Seg("PAT"), Sub(l2010BA, 1, kRequired),
                                     Sub(l2010BB, 1, kRequired), Sub(l2010BC), Sub(l2300, 100),
                                     Sub(l2000C, kMany)}};
  static const Loop l2000A{"2000A", {Coded("HL", 3, {"20"}, 1, kRequired), Seg("PRV"), Seg("CUR"),
                                     Sub(l2010AA, 1, kRequired), Sub(l2010AB),
                                     Sub(l2000B, kMany, kRequired)}};
  return Loop{"header",
              {Seg("ST", 1, kRequired), Seg("BHT", 1, kRequired),
               Coded("REF", 1, {"87"}, 1, kRequired),
               Sub(l1000A, 1, kRequired), Sub(l1000B, 1, kRequired),
               Sub(l2000A, kMany, kRequired), Seg("SE", 1, kRequired)}};
}

const Loop& Transaction() {
  static const Loop transaction = MakeTransaction();
  return transaction;
}

const Entry& FirstSegment(const Entry& entry) {
  return entry.loop ? FirstSegment(entry.loop->entries[0]) : entry;
}

bool Matches(const Entry& entry, const Segment& segment) {
  const Entry& first = FirstSegment(entry);
  if (first.segment != segment.id()) return false;
  if (first.qualifier_element == 0) return true;
  const std::string value = segment.Element(static_cast<std::size_t>(first.qualifier_element));
  for (std::string_view qualifier : first.qualifiers) {
    if (value == qualifier) return true;
  }
  return false;
}

std::string EntryName(const Entry& entry) {
  if (entry.loop) return "loop " + std::string(entry.loop->name);
  std::string name(entry.segment);
  if (!entry.qualifiers.empty()) name += "*" + std::string(entry.qualifiers[0]);
  return name;
}

// ---------------------------------------------------------------------------
// The check

class Checker {
 public:
  // Checks the next segment of the file.
  void Visit(std::string_view text) {
    if (text.empty()) {
      // Not a segment: translators stop at it, so it counts in no total.
      findings_.push_back("after segment " + std::to_string(position_) +
                          ": an empty segment (\"~~\")");
      return;
    }
    Segment segment;
    segment.position = ++position_;
    segment.text.assign(text);
    segment.elements = SplitElements(segment.text);
    VisitSegment(segment);
  }

  // The end of the file; returns every finding.
  std::vector<ClaimFileFinding> Finish() && {
    if (position_ == 0) {
      findings_.push_back("the file holds no segment");
    } else if (!interchange_closed_) {
      findings_.push_back("the interchange is not closed by IEA");
    }
    return std::move(findings_).Take();
  }

  FindingList& findings() { return findings_; }

 private:
  // One open loop of the transaction set being read.
  struct Frame {
    const Loop* loop;
    std::size_t start;     // position of its first segment
    std::size_t entry = 0;  // the entry last matched
    std::vector<int> uses;
  };

  // The loop the segment last placed stands in ("header" for the
  // beginning of a set), "" outside the sets.
  std::string_view CurrentLoop() const {
    return frames_.empty() ? std::string_view() : frames_.back().loop->name;
  }

  // A finding of the segment as a whole.
  void Report(const Segment& segment, const std::string& what) { Add(segment, "", what, what); }

  // A finding of one of its elements ("N402", "CLM05-1").
  void ReportElement(const Segment& segment, const std::string& element, const std::string& what) {
    Add(segment, element, what, element + " " + what);
  }

  void Add(const Segment& segment, const std::string& element, const std::string& what,
           const std::string& problem) {
    std::string where = "segment " + std::to_string(segment.position) + " (" + segment.id();
    if (!frames_.empty() && frames_.back().loop != &Transaction()) {
      where += ", loop " + std::string(frames_.back().loop->name);
    }
    if (claim_) where += ", claim " + claim_->id;
    findings_.push_back(ClaimFileFinding{segment.position, std::string(CurrentLoop()), element,
                                         what, where + "): " + problem});
  }

  void VisitSegment(const Segment& segment) {
    if (segment.position == 1 && segment.id() != "ISA") Report(segment, "the file must begin with ISA");
    if (segment.id() == "ISA") {
      CheckCharacters(segment);
      CheckISA(segment);
      return;
    }
    if (!IsKnownSegment(segment.id())) {
      CheckCharacters(segment);
      Report(segment, "unknown segment " + Quoted(segment.text));
      if (in_transaction_) ++set_segments_;
      return;
    }
    // Placed first, so that a finding names the loop the segment opens.
    placed_ = true;
    CheckEnvelope(segment);
    CheckCharacters(segment);
    // A segment out of place is checked against no loop's code lists: the
    // loop it would have opened is not known.
    for (const ElementFinding& finding :
         CheckElements(segment.text, placed_ ? CurrentLoop() : std::string_view())) {
      if (finding.element == segment.id()) {
        Report(segment, finding.Text());
      } else {
        ReportElement(segment, finding.element, finding.what);
      }
    }
    if (segment.text.ends_with('*')) Report(segment, "ends with an element separator");
  }

  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  void CheckCharacters(const Segment& segment) {
    for (char c : segment.text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7e) {
        Report(segment, "holds the byte " + std::to_string(byte) + ", not a character of the file");
        return;
      }
      if (c == '~') {
        Report(segment, "holds the segment terminator \"~\"");
        return;
      }
    }
    const std::string& id = segment.id();
    const bool well_formed = id.size() >= 2 && id.size() <= 3 && id[0] >= 'A' && id[0] <= 'Z' &&
                             id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
                                 std::string::npos;
    if (!well_formed) Report(segment, "segment identifier " + Quoted(id) + " is malformed");
  }

  void CheckISA(const Segment& isa) {
    if (isa.position != 1) Report(isa, "a second interchange header");
    static constexpr int kWidths[] = {2, 10, 2, 10, 2, 15, 2, 15, 6, 4, 1, 5, 9, 1, 1, 1};
    if (isa.elements.size() != 17) {
      Report(isa, "has " + std::to_string(isa.elements.size() - 1) + " elements, needs 16");
      return;
    }
    for (std::size_t n = 1; n <= 16; ++n) {
      if (isa.elements[n].size() != static_cast<std::size_t>(kWidths[n - 1])) {
        ReportElement(isa, "ISA" + std::string(n < 10 ? "0" : "") + std::to_string(n),
                      Quoted(isa.elements[n]) + " must be " + std::to_string(kWidths[n - 1]) +
                          " characters wide");
      }
    }
    const std::string& date = isa.elements[9];
    if (date.size() == 6 && !IsCalendarDate("20" + date)) ReportElement(isa, "ISA09", "is not a date");
    const std::string& time = isa.elements[10];
    if (time.size() != 4 || time.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(time.substr(0, 2)) > 23 || std::stoi(time.substr(2)) > 59) {
      ReportElement(isa, "ISA10", "is not a time");
    }
    if (isa.elements[13].find_first_not_of("0123456789") != std::string::npos) {
      ReportElement(isa, "ISA13", "must be digits");
    }
    if (isa.elements[16] != ":") ReportElement(isa, "ISA16", "must be \":\"");
    for (const ElementFinding& finding : CheckCodes(isa.text)) {
      ReportElement(isa, finding.element, finding.what);
    }
    interchange_control_ = isa.elements[13];
  }

  void CheckEnvelope(const Segment& segment) {
    const std::string& id = segment.id();
    if (interchange_closed_) {
      Report(segment, "stands after IEA");
      return;
    }
    if (id == "GS") {
      if (in_group_) Report(segment, "GS inside an open group");
      in_group_ = true;
      ++groups_;
      group_control_ = segment.Element(6);
      sets_in_group_ = 0;
      set_controls_.clear();
      if (!group_controls_.insert(group_control_).second) {
        ReportElement(segment, "GS06", Quoted(group_control_) + " is used by an earlier group");
      }
      return;
    }
    if (id == "GE") {
      if (!in_group_) Report(segment, "GE without GS");
      if (in_transaction_) Report(segment, "GE inside an open transaction set");
      if (segment.Element(1) != std::to_string(sets_in_group_)) {
        ReportElement(segment, "GE01", Quoted(segment.Element(1)) + " but the group holds " +
                                           std::to_string(sets_in_group_) + " transaction sets");
      }
      if (segment.Element(2) != group_control_) {
        ReportElement(segment, "GE02", Quoted(segment.Element(2)) + " differs from GS06 " +
                                           Quoted(group_control_));
      }
      in_group_ = false;
      return;
    }
    if (id == "IEA") {
      if (in_group_) Report(segment, "IEA inside an open group");
      if (segment.Element(1) != std::to_string(groups_)) {
        ReportElement(segment, "IEA01", Quoted(segment.Element(1)) +
                                            " but the interchange holds " +
                                            std::to_string(groups_) + " groups");
      }
      if (segment.Element(2) != interchange_control_) {
        ReportElement(segment, "IEA02", Quoted(segment.Element(2)) + " differs from ISA13 " +
                                            Quoted(interchange_control_));
      }
      interchange_closed_ = true;
      return;
    }
    if (id == "ST") {
      if (!in_group_) Report(segment, "ST outside a group");
      if (in_transaction_) Report(segment, "ST inside an open transaction set");
      BeginTransaction(segment);
      return;
    }
    if (!in_transaction_) {
      Report(segment, "stands outside a transaction set");
      return;
    }
    ++set_segments_;
    ReadInTransaction(segment);
    if (id == "SE") EndTransaction(segment);
  }

  // --- Transaction sets --------------------------------------------------

  void BeginTransaction(const Segment& st) {
    in_transaction_ = true;
    ++sets_in_group_;
    set_segments_ = 1;
    set_control_ = st.Element(2);
    if (!set_controls_.insert(set_control_).second) {
      ReportElement(st, "ST02", Quoted(set_control_) + " is used by an earlier set of the group");
    }
    frames_.clear();
    frames_.push_back({&Transaction(), st.position, 0, std::vector<int>(Transaction().entries.size())});
    frames_.back().uses[0] = 1;
    open_levels_.clear();
    levels_in_set_ = 0;
    claims_in_set_ = 0;
    claim_.reset();
  }

  void EndTransaction(const Segment& se) {
    EndClaim();
    while (!frames_.empty()) CloseFrame();
    if (se.Element(1) != std::to_string(set_segments_)) {
      ReportElement(se, "SE01", Quoted(se.Element(1)) + " but the set holds " +
                                    std::to_string(set_segments_) + " segments");
    }
    if (se.Element(2) != set_control_) {
      ReportElement(se, "SE02",
                    Quoted(se.Element(2)) + " differs from ST02 " + Quoted(set_control_));
    }
    CloseLevelsAbove(0);
    in_transaction_ = false;
  }

  void ReadInTransaction(const Segment& segment) {
    if (!Place(segment)) return;
    const std::string& id = segment.id();
    if (id == "HL") ReadHierarchy(segment);
    if (id == "CLM" || id == "HL" || id == "SE") EndClaim();
    if (id == "CLM") {
      claim_ = Claim{segment.position, segment.Element(1), segment.Element(2), 0, 0};
      if (++claims_in_set_ == kMaxClaimsPerTransactionSet + 1) {
        Report(segment, "claim " + std::to_string(claims_in_set_) +
                            " of its transaction set, which may hold at most " +
                            std::to_string(kMaxClaimsPerTransactionSet) + " claims");
      }
    }
    if (id == "LX") ReadLineNumber(segment);
    if (id == "SV1" && claim_) {
      claim_->charges_in_cents += Cents(segment.Element(2));
      line_ = Line{segment.position, Cents(segment.Element(2))};
    }
    if (claim_) ReadAdjudication(segment);
    // (A purchased service provider, NM1*QB, is named by its identifier only.)
    if (id == "NM1" && segment.Element(1) != "QB" && segment.Element(3).empty()) {
      ReportElement(segment, "NM103", "is required but empty");
    }
    if (id == "DTP") CheckPeriod(segment, 2, 3);
    if (id == "DMG") CheckPeriod(segment, 1, 2);
    if (id == "PAT" && !segment.Element(5).empty()) CheckPeriod(segment, 5, 6);
    if (id == "NM1" && segment.Element(8).empty() != segment.Element(9).empty()) {
      ReportElement(segment, "NM108", "and NM109 must be sent together");
    }
  }

  // Finds the segment's place in the open loops; false (with a finding)
  // when it has none.
  bool Place(const Segment& segment) {
    for (std::size_t depth = frames_.size(); depth-- > 0;) {
      Frame& frame = frames_[depth];
      const std::vector<Entry>& entries = frame.loop->entries;
      for (std::size_t n = frame.entry; n < entries.size(); ++n) {
        if (!Matches(entries[n], segment)) continue;
        if (frame.uses[n] >= entries[n].max_use) continue;
        while (frames_.size() > depth + 1) CloseFrame();
        Frame& open = frames_[depth];
        open.entry = n;
        ++open.uses[n];
        if (entries[n].loop) {
          const Loop* loop = entries[n].loop;
          frames_.push_back({loop, segment.position, 0, std::vector<int>(loop->entries.size())});
          frames_.back().uses[0] = 1;
        }
        return true;
      }
    }
    Report(segment, Misplacement(segment));
    placed_ = false;
    return false;
  }

  std::string Misplacement(const Segment& segment) const {
    for (std::size_t depth = frames_.size(); depth-- > 0;) {
      const Frame& frame = frames_[depth];
      const std::vector<Entry>& entries = frame.loop->entries;
      for (std::size_t n = 0; n < entries.size(); ++n) {
        if (!Matches(entries[n], segment)) continue;
        if (n < frame.entry) {
          return "out of order: " + EntryName(entries[n]) + " belongs before " +
                 EntryName(entries[frame.entry]) + " in loop " + std::string(frame.loop->name);
        }
        return EntryName(entries[n]) + " repeats more than " +
               std::to_string(entries[n].max_use) + " times in loop " +
               std::string(frame.loop->name);
      }
    }
    return "not allowed here " + Quoted(segment.text);
  }

  void CloseFrame() {
    const Frame& frame = frames_.back();
    for (std::size_t n = 0; n < frame.loop->entries.size(); ++n) {
      const Entry& entry = frame.loop->entries[n];
      if (entry.required && frame.uses[n] == 0) {
        const std::string what = "the loop has no " + EntryName(entry);
        findings_.push_back(ClaimFileFinding{
            frame.start, std::string(frame.loop->name), "", what,
            "segment " + std::to_string(frame.start) + " (" + std::string(frame.loop->name) +
                "): " + what});
      }
    }
    frames_.pop_back();
  }

  // --- Hierarchy ---------------------------------------------------------

  // The open levels of the hierarchy, outermost first. A level's children
  // follow it before any level that is not its descendant, so a level is
  // done (and its HL04 checkable) when a level outside it begins: the
  // check keeps only the open path, not the whole hierarchy.
  struct Level {
    std::string number;    // HL01
    std::string code;      // HL03
    std::string children;  // HL04
    std::size_t position;
    std::string_view loop;
    bool has_children = false;
  };

  void ReadHierarchy(const Segment& hl) {
    const std::string number = hl.Element(1);
    const std::string expected = std::to_string(++levels_in_set_);
    if (number != expected) ReportElement(hl, "HL01", Quoted(number) + ", expected " + expected);
    const std::string code = hl.Element(3);
    const std::string parent = hl.Element(2);
    static const std::map<std::string, std::string> kParentCode = {
        {"20", ""}, {"22", "20"}, {"23", "22"}};
    const auto wanted = kParentCode.find(code);
    if (wanted == kParentCode.end()) {
      ReportElement(hl, "HL03", Quoted(code) + " is not 20, 22 or 23");
    } else if (wanted->second.empty()) {
      if (!parent.empty()) ReportElement(hl, "HL02", "must be empty for the billing provider level");
      CloseLevelsAbove(0);
    } else {
      std::size_t depth = open_levels_.size();
      while (depth > 0 && open_levels_[depth - 1].number != parent) --depth;
      if (depth == 0) {
        ReportElement(hl, "HL02", Quoted(parent) + " names no open level before it");
      } else {
        CloseLevelsAbove(depth);
        Level& found = open_levels_.back();
        found.has_children = true;
        if (found.code != wanted->second) {
          ReportElement(hl, "HL02", Quoted(parent) + " is a level " + found.code + ", a level " +
                                        code + " needs a level " + wanted->second);
        }
      }
    }
    open_levels_.push_back(Level{number, code, hl.Element(4), hl.position, CurrentLoop()});
  }

  // Closes the open levels past the first `keep`, checking their HL04.
  void CloseLevelsAbove(std::size_t keep) {
    while (open_levels_.size() > keep) {
      const Level& level = open_levels_.back();
      const std::string says = level.has_children ? "1" : "0";
      if (level.children != says) {
        const std::string what = Quoted(level.children) + " but the level " +
                                 (level.has_children ? "has" : "has no") + " children";
        findings_.push_back(ClaimFileFinding{
            level.position, std::string(level.loop), "HL04", what,
            "segment " + std::to_string(level.position) + " (HL): HL04 " + what});
      }
      open_levels_.pop_back();
    }
  }

  // --- Claims ------------------------------------------------------------

  struct Claim {
    std::size_t position;
    std::string id;      // CLM01
    std::string charge;  // CLM02
    std::int64_t charges_in_cents;
    int lines;
    std::optional<std::int64_t> paid{};  // AMT*D of loop 2320
    std::int64_t claim_adjustments = 0;  // CAS of loop 2320
    std::int64_t line_adjustments = 0;   // CAS of loop 2430
  };

  // An amount in cents; what is not a number counts as 0 (the element
  // check reports it).
  static std::int64_t Cents(const std::string& amount) {
    return std::llround(std::strtod(amount.c_str(), nullptr) * 100.0);
  }

  static std::string CentsText(std::int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(cents) / 100),
                  static_cast<long long>(std::llabs(cents) % 100));
    return text;
  }

  void ReadLineNumber(const Segment& lx) {
    if (!claim_) return;
    const std::string expected = std::to_string(++claim_->lines);
    if (lx.Element(1) != expected) {
      ReportElement(lx, "LX01", Quoted(lx.Element(1)) + ", expected " + expected);
    }
  }

  // --- Coordination of benefits -------------------------------------------
  //
  // A claim that reports another payer's adjudication balances as the guide
  // requires: every line with SVD: SV102 = SVD02 + the line's CAS amounts;
  // every claim with AMT*D in loop 2320: CLM02 = AMT*D + the claim's CAS in
  // loop 2320 + the CAS of all its lines.

  struct Line {
    std::size_t position;  // of its SV1
    std::int64_t charge;   // SV102, in cents
    std::optional<std::int64_t> paid{};  // SVD02
    std::int64_t adjustments = 0;      // its CAS
  };

  // CAS03, CAS06, ... CAS18: the adjustment amounts, in cents.
  static std::int64_t AdjustmentCents(const Segment& cas) {
    std::int64_t total = 0;
    for (std::size_t n = 3; n <= 18; n += 3) total += Cents(cas.Element(n));
    return total;
  }

  void ReadAdjudication(const Segment& segment) {
    const std::string& id = segment.id();
    const std::string_view loop = frames_.empty() ? "" : frames_.back().loop->name;
    if (id == "LX") EndLine();
    if (id == "AMT" && loop == "2320" && segment.Element(1) == "D") {
      claim_->paid = Cents(segment.Element(2));
    } else if (id == "CAS" && loop == "2320") {
      claim_->claim_adjustments += AdjustmentCents(segment);
    } else if (id == "SVD" && line_) {
      line_->paid = Cents(segment.Element(2));
    } else if (id == "CAS" && loop == "2430" && line_) {
      line_->adjustments += AdjustmentCents(segment);
      claim_->line_adjustments += AdjustmentCents(segment);
    }
  }

  void EndLine() {
    if (line_ && line_->paid && line_->charge != *line_->paid + line_->adjustments) {
      findings_.push_back("segment " + std::to_string(line_->position) + " (SV1, loop 2400" +
                          (claim_ ? ", claim " + claim_->id : std::string()) + "): SV102 " +
                          CentsText(line_->charge) + " but SVD02 " + CentsText(*line_->paid) +
                          " + line CAS " + CentsText(line_->adjustments) + " make " +
                          CentsText(*line_->paid + line_->adjustments));
    }
    line_.reset();
  }

  void EndClaim() {
    if (!claim_) return;
    EndLine();
    if (Cents(claim_->charge) != claim_->charges_in_cents) {
      findings_.push_back("segment " + std::to_string(claim_->position) + " (CLM, claim " +
                          claim_->id + "): CLM02 " + Quoted(claim_->charge) +
                          " differs from the sum of its SV102, " +
                          CentsText(claim_->charges_in_cents));
    }
    if (claim_->paid) {
      const std::int64_t total =
          *claim_->paid + claim_->claim_adjustments + claim_->line_adjustments;
      if (Cents(claim_->charge) != total) {
        findings_.push_back("segment " + std::to_string(claim_->position) + " (CLM, claim " +
                            claim_->id + "): CLM02 " + Quoted(claim_->charge) + " but AMT*D " +
                            CentsText(*claim_->paid) + " + claim CAS " +
                            CentsText(claim_->claim_adjustments) + " + line CAS " +
                            CentsText(claim_->line_adjustments) + " make " + CentsText(total));
      }
    }
    claim_.reset();
  }

  // A D8 or RD8 date in element `value` of the qualifier in `format`.
  void CheckPeriod(const Segment& segment, std::size_t format, std::size_t value) {
    const std::string qualifier = segment.Element(format);
    const std::string date = segment.Element(value);
    const std::string name = segment.id() + (value < 10 ? "0" : "") + std::to_string(value);
    if (qualifier == "D8") {
      if (!IsCalendarDate(date)) ReportElement(segment, name, Quoted(date) + " is not a CCYYMMDD date");
    } else if (qualifier == "RD8") {
      const bool range = date.size() == 17 && date[8] == '-' && IsCalendarDate(date.substr(0, 8)) &&
                         IsCalendarDate(date.substr(9));
      if (!range) {
        ReportElement(segment, name, Quoted(date) + " is not a CCYYMMDD-CCYYMMDD range");
      } else if (date.substr(0, 8) > date.substr(9)) {
        ReportElement(segment, name, Quoted(date) + " ends before it begins");
      }
    }
  }

  std::size_t position_ = 0;
  FindingList findings_;
  // The segment visited last found its place in the loops.
  bool placed_ = true;

  bool in_group_ = false;
  bool in_transaction_ = false;
  bool interchange_closed_ = false;
  std::string interchange_control_;
  std::string group_control_;
  std::string set_control_;
  std::set<std::string> group_controls_;
  std::set<std::string> set_controls_;
  int groups_ = 0;
  int sets_in_group_ = 0;
  int set_segments_ = 0;

  std::vector<Frame> frames_;
  std::vector<Level> open_levels_;
  int levels_in_set_ = 0;
  int claims_in_set_ = 0;
  std::optional<Claim> claim_;
  std::optional<Line> line_;
};

std::vector<std::string> Texts(const std::vector<ClaimFileFinding>& findings) {
  std::vector<std::string> texts;
  texts.reserve(findings.size());
  for (const ClaimFileFinding& finding : findings) texts.push_back(finding.text);
  return texts;
}

}  // namespace

std::vector<std::string> Check837(std::string_view file_text) {
  Checker checker;
  SegmentReader reader(checker.findings());
  const auto visit = [&](std::string_view segment) { checker.Visit(segment); };
  reader.Feed(file_text, visit);
  reader.Finish(visit);
  return Texts(std::move(checker).Finish());
}

std::vector<ClaimFileFinding> CheckClaimFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const std::string text = "cannot read " + path.string();
    return {ClaimFileFinding{0, "", "", text, text}};
  }
  Checker checker;
  SegmentReader reader(checker.findings());
  const auto visit = [&](std::string_view segment) { checker.Visit(segment); };
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())), visit);
  }
  reader.Finish(visit);
  return std::move(checker).Finish();
}

std::vector<std::string> Check837File(const std::filesystem::path& path) {
  return Texts(CheckClaimFile(path));
}

}  // namespace emc::x12
