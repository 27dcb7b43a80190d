/*
 * Turns a parsed filter tree into an SQL condition string plus the values bound to its ?N
 * placeholders. CompileFilter parses the text and passes the root to FilterToSql, which builds one
 * Emitter; the Emitter walks the tree recursively and appends everything to a single FilterSql. A
 * field compared with a literal has the literal converted to the field's kind first, and a null
 * literal against a field becomes a fixed test rather than a parameter. A field and a value that
 * do not fit raise kErrBadFilter naming the place in the filter text.
 */
#include "engine/filter_sql.h"

#include <cmath>

#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

// The comparison families of field types: two fields compare only within one family, except that
// date and date-time may be mixed.
enum class Kind { kText, kNumber, kLogical, kDate, kDateTime };

Kind KindOf(FieldType type) {
  switch (type) {
    case FieldType::kLogical: return Kind::kLogical;
    case FieldType::kDate: return Kind::kDate;
    case FieldType::kDateTime: return Kind::kDateTime;
    default: return IsNumberType(type) ? Kind::kNumber : Kind::kText;
  }
}

const char* OpSql(CompareOp op) {
  switch (op) {
    case CompareOp::kEqual: return " = ";
    case CompareOp::kNotEqual: return " <> ";
    case CompareOp::kLess: return " < ";
    case CompareOp::kLessEqual: return " <= ";
    case CompareOp::kGreater: return " > ";
    case CompareOp::kGreaterEqual: return " >= ";
  }
  return " = ";
}

// The operator that keeps the meaning when its operands change sides.
CompareOp Mirror(CompareOp op) {
  // `5 < Age` becomes `Age > 5`; equality and inequality read the same from either side and pass
  // through unchanged.
  switch (op) {
    case CompareOp::kLess: return CompareOp::kGreater;
    case CompareOp::kLessEqual: return CompareOp::kGreaterEqual;
    case CompareOp::kGreater: return CompareOp::kLess;
    case CompareOp::kGreaterEqual: return CompareOp::kLessEqual;
    default: return op;
  }
}

// One Emitter serves one tree: the text and table name only feed error messages, and all output
// accumulates in out_ until Emit hands it over.
class Emitter {
 public:
  Emitter(const std::vector<FieldDef>& fields, std::string_view text, std::string_view table_name)
      : fields_(fields), text_(text), table_name_(table_name) {}

  FilterSql Emit(const FilterNode& root) {
    Node(root);
    return std::move(out_);
  }

 private:
  void Node(const FilterNode& node) {
    // Every AND and OR is wrapped in parentheses, so the tree's grouping survives SQL precedence:
    // `A OR B AND C`, parsed as A OR (B AND C), emits (a OR (b AND c)) with a, b, c the leaf
    // conditions.
    switch (node.kind) {
      case FilterNode::Kind::kAnd:
      case FilterNode::Kind::kOr:
        out_.sql += "(";
        Node(*node.a);
        out_.sql += node.kind == FilterNode::Kind::kAnd ? " AND " : " OR ";
        Node(*node.b);
        out_.sql += ")";
        return;
      case FilterNode::Kind::kNot:
        out_.sql += "(NOT ";
        Node(*node.a);
        out_.sql += ")";
        return;
      case FilterNode::Kind::kIsTrue:
        // A lone .T. or .F. becomes the constant 1 or 0; a logical field is true when its value,
        // missing read as 0, is non-zero.
        if (node.left.kind == FilterOperand::Kind::kLogical) {
          out_.sql += node.left.logical ? "1" : "0";
        } else {
          out_.sql += "(" + CompareExpression(node.left.field) + " <> 0)";
        }
        return;
      case FilterNode::Kind::kCompare:
        Compare(node.left, node.op, node.right);
        return;
    }
  }

  void Compare(const FilterOperand& left, CompareOp op, const FilterOperand& right) {
    const bool left_field = left.kind == FilterOperand::Kind::kField;
    const bool right_field = right.kind == FilterOperand::Kind::kField;
    // A literal on the left is swapped to the right with the operator mirrored, so the code below
    // sees only field-field, field-literal or literal-literal pairs.
    if (!left_field && right_field) return Compare(right, Mirror(op), left);
    if (left_field && right_field) {
      Kind a = KindOf(fields_[left.field].type), b = KindOf(fields_[right.field].type);
      const bool dates = (a == Kind::kDate || a == Kind::kDateTime) &&
                         (b == Kind::kDate || b == Kind::kDateTime);
      if (a != b && !dates) {
        Fail("the fields \"" + fields_[left.field].name + "\" and \"" +
                 fields_[right.field].name + "\" cannot be compared",
             right.position);
      }
      out_.sql += "(" + CompareExpression(left.field) + OpSql(op) +
                  CompareExpression(right.field) + ")";
      return;
    }
    // Field on the left, literal on the right.
    if (left_field) return FieldWithLiteral(left.field, op, right);
    // Two literals: SQLite compares them.
    out_.sql += "(" + Parameter(LiteralValue(left)) + OpSql(op) + Parameter(LiteralValue(right)) + ")";
  }

  void FieldWithLiteral(int field, CompareOp op, const FilterOperand& literal) {
    std::optional<Value> value = LiteralFor(field, literal);
    if (!value) {
      Fail("the field \"" + fields_[field].name + "\" cannot be compared with this value",
           literal.position);
    }
    // A null literal never becomes a parameter; FieldWithNull writes a fixed test instead.
    if (std::holds_alternative<std::monostate>(*value)) return FieldWithNull(field, op);
    out_.sql += "(" + CompareExpression(field) + OpSql(op) + Parameter(std::move(*value)) + ")";
  }

  // Null is the smallest value, and only an empty field equals it.
  void FieldWithNull(int field, CompareOp op) {
    // Each operator collapses to one of four outcomes: the empty test, its negation, constant true
    // (1) or constant false (0).
    const std::string is_empty = EmptyTest(field);
    switch (op) {
      case CompareOp::kEqual:
      case CompareOp::kLessEqual:
        out_.sql += is_empty;
        return;
      case CompareOp::kNotEqual:
      case CompareOp::kGreater:
        out_.sql += "(NOT " + is_empty + ")";
        return;
      case CompareOp::kGreaterEqual:
        out_.sql += "1";
        return;
      case CompareOp::kLess:
        out_.sql += "0";
        return;
    }
  }

  // The literal in the form the field's compare expression has; monostate
  // for null; nullopt when it does not fit the field.
  std::optional<Value> LiteralFor(int field, const FilterOperand& literal) const {
    using K = FilterOperand::Kind;
    // The kNull kind and a text literal of only blanks both yield monostate.
    if (literal.kind == K::kNull) return Value{};
    const bool is_text = literal.kind == K::kText;
    const std::string_view text = TrimRight(literal.text);
    if (is_text && Trim(text).empty()) return Value{};
    switch (KindOf(fields_[field].type)) {
      case Kind::kText:
        // A text field takes a number literal as written, so `Zip = 02134` compares with the text
        // "02134", not 2134.
        if (is_text || literal.kind == K::kNumber) return Value{std::string(text)};
        return std::nullopt;
      case Kind::kNumber:
        if (literal.kind == K::kNumber) return NumberValue(literal.number);
        if (is_text) {
          if (std::optional<double> d = ParseNumber(text)) return NumberValue(*d);
        }
        return std::nullopt;
      case Kind::kLogical: {
        std::optional<bool> b;
        if (literal.kind == K::kLogical) b = literal.logical;
        // A text literal is read by ParseLogical; a number or date literal leaves b empty and is
        // rejected.
        if (is_text) b = ParseLogical(text);
        if (!b) return std::nullopt;
        return Value{std::int64_t{*b ? 1 : 0}};
      }
      case Kind::kDate:
      case Kind::kDateTime: {
        std::optional<base::DateTime> t;
        if (literal.kind == K::kDate) t = base::DateTime{literal.date};
        // A CtoD literal against a date-time field becomes a DateTime of that date and binds as a
        // full ISO date-time; a date field binds only the ISO date.
        if (is_text) t = base::DateTime::Parse(text);
        if (!t) return std::nullopt;
        if (KindOf(fields_[field].type) == Kind::kDate) return Value{t->date.ToIso()};
        return Value{t->ToIso()};
      }
    }
    return std::nullopt;
  }

  static Value NumberValue(double d) {
    // Whole numbers below 9e15 in magnitude bind as 64-bit integers, so 42.0 binds as 42, while
    // 42.5 or 1e16 stay double; the bound keeps the cast inside the range a double holds exactly
    // (2^53 is about 9.007e15).
    if (d == std::nearbyint(d) && std::fabs(d) < 9e15) return Value{static_cast<std::int64_t>(d)};
    return Value{d};
  }

  // Used only for literal-against-literal comparisons, with no field to guide the conversion; a
  // null literal binds as the empty string.
  static Value LiteralValue(const FilterOperand& literal) {
    switch (literal.kind) {
      case FilterOperand::Kind::kText: return Value{std::string(TrimRight(literal.text))};
      case FilterOperand::Kind::kNumber: return NumberValue(literal.number);
      case FilterOperand::Kind::kLogical: return Value{std::int64_t{literal.logical ? 1 : 0}};
      case FilterOperand::Kind::kDate: return Value{literal.date.ToIso()};
      default: return Value{std::string()};
    }
  }

  // What a field compares as: an empty field is "" or 0.
  std::string CompareExpression(int field) const {
    const FieldDef& def = fields_[field];
    const std::string column = QuoteIdentifier(def.name);
    const Kind kind = KindOf(def.type);
    // So `Count < 1` also matches rows where Count was never set.
    if (kind == Kind::kNumber || kind == Kind::kLogical) return "ifnull(" + column + ",0)";
    return "ifnull(" + column + ",'')";
  }

  std::string EmptyTest(int field) const {
    const std::string column = QuoteIdentifier(fields_[field].name);
    // Text counts as empty when missing or ''; every other kind is empty only when the column is
    // SQL NULL.
    if (KindOf(fields_[field].type) == Kind::kText) return "(ifnull(" + column + ",'') = '')";
    return "(" + column + " IS NULL)";
  }

  std::string Parameter(Value value) {
    out_.params.push_back(std::move(value));
    // The number is the count after pushing, so the first value is ?1, the second ?2, in the order
    // of params.
    return "?" + std::to_string(out_.params.size());
  }

  [[noreturn]] void Fail(const std::string& what, size_t position) const {
    throw EngineError(kErrBadFilter, 0,
                      "Filter of table " + std::string(table_name_) + ": " + what + " " +
                          FilterPlace(text_, position));
  }

  const std::vector<FieldDef>& fields_;
  std::string_view text_;
  std::string_view table_name_;
  FilterSql out_;
};

}  // namespace

FilterSql FilterToSql(const FilterNode& root, const std::vector<FieldDef>& fields,
                      std::string_view text, std::string_view table_name) {
  return Emitter(fields, text, table_name).Emit(root);
}

FilterSql CompileFilter(std::string_view text, const std::vector<FieldDef>& fields,
                        std::string_view table_name) {
  std::unique_ptr<FilterNode> root = ParseFilter(text, fields, table_name);
  // A null root (empty filter text) yields a FilterSql with empty sql and no params.
  if (!root) return {};
  return FilterToSql(*root, fields, text, table_name);
}

}  // namespace emc::db
