/*
 * Parses an xBase filter text into a tree of FilterNode values by recursive descent. OR binds
 * loosest, then AND, then NOT, and the leaves are comparisons or lone logicals. Operands refer to
 * fields by their index in the given field list. Names are matched against that list at the
 * cursor, longest first, so names with blanks, "#" or "/" need no brackets. The Parser holds only
 * a view of the text and a reference to the fields, and it lives for a single ParseFilter call.
 * Each error throws EngineError with kErrBadFilter, and most messages name the place in the text.
 */
#include "engine/filter_parser.h"

#include <algorithm>

#include "engine/engine_error.h"
#include "engine/engine_value.h"

namespace emc::db {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

class Parser {
 public:
  Parser(std::string_view text, const std::vector<FieldDef>& fields, std::string_view table_name)
      : text_(text), fields_(fields), table_name_(table_name) {
    // Longest names first, so that "Claim Status 10" wins over "Claim Status 1".
    for (size_t i = 0; i < fields.size(); ++i) by_length_.push_back(static_cast<int>(i));
    // stable_sort keeps names of equal length in their declaration order, so MatchField tries them
    // in that order.
    std::stable_sort(by_length_.begin(), by_length_.end(), [&](int a, int b) {
      return fields[a].name.size() > fields[b].name.size();
    });
  }

  std::unique_ptr<FilterNode> Parse() {
    SkipSpace();
    // Blank text means no filter at all, and the result is nullptr.
    if (AtEnd()) return nullptr;
    std::unique_ptr<FilterNode> root = ParseOr();
    SkipSpace();
    // Anything left after a complete expression is an error, such as a stray ")" or a second
    // comparison with no AND before it.
    if (!AtEnd()) Fail("expected AND, OR or the end of the filter");
    return root;
  }

 private:
  // Each loop folds to the left, so "a OR b OR c" becomes Or(Or(a, b), c). Because ParseAnd sits
  // below it, "a OR b AND c" becomes Or(a, And(b, c)).
  std::unique_ptr<FilterNode> ParseOr() {
    std::unique_ptr<FilterNode> left = ParseAnd();
    while (AcceptKeyword("OR")) {
      auto node = std::make_unique<FilterNode>();
      node->kind = FilterNode::Kind::kOr;
      node->a = std::move(left);
      node->b = ParseAnd();
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<FilterNode> ParseAnd() {
    std::unique_ptr<FilterNode> left = ParseNot();
    while (AcceptKeyword("AND")) {
      auto node = std::make_unique<FilterNode>();
      node->kind = FilterNode::Kind::kAnd;
      node->a = std::move(left);
      node->b = ParseNot();
      left = std::move(node);
    }
    return left;
  }

  // NOT covers the whole comparison after it, so "NOT a = 1" is Not(a = 1), and it nests: "NOT NOT
  // x" is Not(Not(x)). "!" counts as NOT only when no "=" follows it, and Advance returns true so
  // that consuming it can sit inside the condition.
  std::unique_ptr<FilterNode> ParseNot() {
    SkipSpace();
    // A field whose name begins with "Not" is a field, not the operator.
    if (MatchField() < 0 &&
        (AcceptKeyword("NOT") || (Peek() == '!' && Peek(1) != '=' && Advance()))) {
      auto node = std::make_unique<FilterNode>();
      node->kind = FilterNode::Kind::kNot;
      node->a = ParseNot();
      return node;
    }
    return ParsePrimary();
  }

  std::unique_ptr<FilterNode> ParsePrimary() {
    SkipSpace();
    // A group in parentheses starts again at ParseOr, so grouping can override AND binding before
    // OR.
    if (Peek() == '(') {
      ++pos_;
      std::unique_ptr<FilterNode> inner = ParseOr();
      SkipSpace();
      if (Peek() != ')') Fail("expected \")\"");
      ++pos_;
      return inner;
    }
    auto node = std::make_unique<FilterNode>();
    node->left = ParseOperand();
    SkipSpace();
    if (std::optional<CompareOp> op = AcceptCompare()) {
      node->kind = FilterNode::Kind::kCompare;
      node->op = *op;
      node->right = ParseOperand();
      return node;
    }
    // With no operator, the operand must be .T., .F. or a logical field, which is then tested as
    // true. Any other lone operand, such as a numeric field, is an error placed just after it.
    const FilterOperand& alone = node->left;
    if (alone.kind == FilterOperand::Kind::kLogical ||
        (alone.kind == FilterOperand::Kind::kField &&
         fields_[alone.field].type == FieldType::kLogical)) {
      node->kind = FilterNode::Kind::kIsTrue;
      return node;
    }
    Fail("expected a comparison operator");
  }

  // The checks run in a fixed order: quoted text, a [bracketed] name, .T. or .F., a field name at
  // the cursor, CtoD(...), then a number. A field name therefore wins over CtoD and over a number,
  // and anything else is reported as an unknown field.
  FilterOperand ParseOperand() {
    SkipSpace();
    FilterOperand operand;
    // The operand's starting place is kept for later messages about it.
    operand.position = pos_;
    const char c = Peek();
    if (AtEnd()) Fail("expected a field or a value");
    if (c == '"' || c == '\'') {
      operand.text = QuotedText();
      // Only a literal with nothing between its quotes is null; a literal of blanks stays text.
      operand.kind = operand.text.empty() ? FilterOperand::Kind::kNull : FilterOperand::Kind::kText;
      return operand;
    }
    if (c == '[') {
      size_t close = text_.find(']', pos_);
      if (close == std::string_view::npos) Fail("expected \"]\"");
      // Inside brackets the whole trimmed name must equal a field name; a name that merely begins
      // the text, which MatchField accepts, is not enough.
      std::string_view name = Trim(text_.substr(pos_ + 1, close - pos_ - 1));
      operand.field = FindField(name);
      if (operand.field < 0) FailUnknownField(name);
      operand.kind = FilterOperand::Kind::kField;
      pos_ = close + 1;
      return operand;
    }
    if (c == '.' && pos_ + 2 < text_.size() && text_[pos_ + 2] == '.') {
      // OR-ing with 0x20 lowers an ASCII letter, so .t., .T., .f. and .F. are all read; other
      // dotted words fall through to the later checks.
      const char letter = static_cast<char>(text_[pos_ + 1] | 0x20);
      if (letter == 't' || letter == 'f') {
        operand.kind = FilterOperand::Kind::kLogical;
        operand.logical = letter == 't';
        pos_ += 3;
        return operand;
      }
    }
    const int field = MatchField();
    if (field >= 0) {
      operand.kind = FilterOperand::Kind::kField;
      operand.field = field;
      pos_ += fields_[field].name.size();
      return operand;
    }
    if (AcceptFunction("CTOD")) {
      SkipSpace();
      if (Peek() != '"' && Peek() != '\'') Fail("expected a quoted date in CtoD");
      const size_t date_position = pos_;
      std::string date_text = QuotedText();
      SkipSpace();
      if (Peek() != ')') Fail("expected \")\" after the date of CtoD");
      ++pos_;
      // CtoD of an empty or blank date is null.
      if (Trim(date_text).empty()) {
        operand.kind = FilterOperand::Kind::kNull;
        return operand;
      }
      std::optional<base::Date> date = base::Date::Parse(date_text);
      if (!date) {
        // The error place moves back to the quoted date, so the message points at the date rather
        // than past the ")".
        pos_ = date_position;
        Fail("\"" + date_text + "\" is not a date");
      }
      operand.kind = FilterOperand::Kind::kDate;
      operand.date = *date;
      return operand;
    }
    if (IsDigit(c) || ((c == '-' || c == '+' || c == '.') &&
                       (IsDigit(Peek(1)) || (Peek(1) == '.' && IsDigit(Peek(2)))))) {
      // A number runs over digits and dots only, with no exponent, and ParseNumber then checks it:
      // "-.5" is read, while "1.2.3" is a malformed number.
      size_t end = pos_ + 1;
      while (end < text_.size() && (IsDigit(text_[end]) || text_[end] == '.')) ++end;
      operand.text = std::string(text_.substr(pos_, end - pos_));
      std::optional<double> number = ParseNumber(operand.text);
      if (!number) Fail("malformed number");
      operand.kind = FilterOperand::Kind::kNumber;
      operand.number = *number;
      pos_ = end;
      return operand;
    }
    // The name reported runs up to the next operator, quote or parenthesis.
    FailUnknownField(NameAt(pos_));
  }

  // The field whose name the text at the cursor starts with, -1 for none.
  int MatchField() const {
    std::string_view rest = text_.substr(pos_);
    for (int i : by_length_) {
      const std::string& name = fields_[i].name;
      if (name.empty() || rest.size() < name.size()) continue;
      if (!EqualsIgnoreCase(rest.substr(0, name.size()), name)) continue;
      // A match must end on a word boundary. With a field "Paid", the text "Paid2" does not match,
      // but a name that itself ends in a non-word character, such as "Claim #", matches even when
      // a letter follows.
      if (rest.size() == name.size() || !IsWordChar(rest[name.size()]) || !IsWordChar(name.back())) {
        return i;
      }
    }
    return -1;
  }

  // Needs the exact name, ignoring case; when names repeat, the first in the list wins.
  int FindField(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (EqualsIgnoreCase(fields_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
  }

  // The would-be field name at `from`: up to an operator, a quote or a
  // parenthesis, and before a following AND or OR.
  std::string NameAt(size_t from) const {
    size_t end = from;
    while (end < text_.size() && std::string_view("=<>!#()\"'[").find(text_[end]) == std::string_view::npos) {
      ++end;
    }
    std::string name(Trim(text_.substr(from, end - from)));
    const std::string lower = ToLower(name);
    // Example: for "Foo Bar and x = 1" the scan stops at "=", giving "Foo Bar and x", which is
    // then cut to "Foo Bar".
    for (std::string_view keyword : {" and ", " or "}) {
      size_t at = lower.find(keyword);
      if (at != std::string::npos) name = std::string(Trim(std::string_view(name).substr(0, at)));
    }
    return name;
  }

  std::string QuotedText() {
    const char quote = text_[pos_];
    // There is no escape: the literal ends at the next quote of the same kind, so it can hold the
    // other kind of quote but never its own.
    size_t close = text_.find(quote, pos_ + 1);
    if (close == std::string_view::npos) Fail("the text literal has no closing quote");
    std::string literal(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return literal;
  }

  std::optional<CompareOp> AcceptCompare() {
    struct Spelling {
      std::string_view text;
      CompareOp op;
    };
    // Longer spellings first.
    static const Spelling kSpellings[] = {
        {"==", CompareOp::kEqual},       {"<>", CompareOp::kNotEqual},
        {"!=", CompareOp::kNotEqual},    {"<=", CompareOp::kLessEqual},
        {">=", CompareOp::kGreaterEqual}, {"=", CompareOp::kEqual},
        {"#", CompareOp::kNotEqual},     {"<", CompareOp::kLess},
        {">", CompareOp::kGreater},
    };
    // "<=" must not be read as "<" with "=" left over. No blanks are skipped here, because
    // ParsePrimary skips them before calling.
    for (const Spelling& s : kSpellings) {
      if (text_.substr(pos_, s.text.size()) == s.text) {
        pos_ += s.text.size();
        return s.op;
      }
    }
    return std::nullopt;
  }

  // "AND", or its xBase form ".AND.", as a whole word.
  bool AcceptKeyword(std::string_view word) {
    SkipSpace();
    std::string_view rest = text_.substr(pos_);
    // The dotted form needs a dot on each side of the word, as in ".AND.". The bare form must be
    // followed by a non-word character, so "ORDER" is not OR and "Notes" is not NOT.
    if (rest.size() >= word.size() + 2 && rest[0] == '.' &&
        EqualsIgnoreCase(rest.substr(1, word.size()), word) && rest[word.size() + 1] == '.') {
      pos_ += word.size() + 2;
      return true;
    }
    if (rest.size() >= word.size() && EqualsIgnoreCase(rest.substr(0, word.size()), word) &&
        (rest.size() == word.size() || !IsWordChar(rest[word.size()]))) {
      pos_ += word.size();
      return true;
    }
    return false;
  }

  bool AcceptFunction(std::string_view name) {
    std::string_view rest = text_.substr(pos_);
    // The name matches in any case and may have blanks before "(". The "(" is consumed with it;
    // when it is missing, nothing is consumed.
    if (rest.size() < name.size() || !EqualsIgnoreCase(rest.substr(0, name.size()), name)) {
      return false;
    }
    size_t after = pos_ + name.size();
    while (after < text_.size() && IsSpace(text_[after])) ++after;
    if (after >= text_.size() || text_[after] != '(') return false;
    pos_ = after + 1;
    return true;
  }

  // Messages about an unknown field give the name and the table but no place.
  [[noreturn]] void FailUnknownField(std::string_view name) const {
    throw EngineError(kErrBadFilter, 0,
                      "Unknown field \"" + std::string(name) + "\" in the filter of table " +
                          std::string(table_name_));
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EngineError(kErrBadFilter, 0,
                      "Filter of table " + std::string(table_name_) + ": " + what + " " +
                          FilterPlace(text_, pos_));
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Peek gives '\0' past the end, so lookahead near the end stays inside the text and matches
  // nothing.
  char Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  bool Advance() {
    ++pos_;
    return true;
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  const std::vector<FieldDef>& fields_;
  std::string_view table_name_;
  std::vector<int> by_length_;
  size_t pos_ = 0;
};

}  // namespace

std::string FilterPlace(std::string_view text, size_t position) {
  position = std::min(position, text.size());
  // Positions are shown counting from 1, with up to 20 characters of context and "..." when more
  // follows. Example: for a 30-character text at position 5, the message reads "at position 6"
  // with characters 6 to 25 and "...".
  if (position == text.size()) return "at the end of the filter";
  std::string_view near = text.substr(position, 20);
  return "at position " + std::to_string(position + 1) + " (\"" + std::string(near) +
         (position + 20 < text.size() ? "..." : "") + "\")";
}

std::unique_ptr<FilterNode> ParseFilter(std::string_view text, const std::vector<FieldDef>& fields,
                                        std::string_view table_name) {
  // A new Parser is made for each call, so nothing carries over from one filter to the next.
  return Parser(text, fields, table_name).Parse();
}

}  // namespace emc::db
