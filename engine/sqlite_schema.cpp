/*
 * Translates between the engine's field and index definitions and SQLite's schema. DeclaredType
 * and CreateTableStatements write CREATE TABLE and CREATE INDEX text. FieldFromDeclared,
 * KeyFieldsOfIndexSql and ReadTableLayout read declared types and index SQL back into a
 * TableLayout. Index keys are ifnull() expressions from KeyExpression, and KeyValue gives for a
 * field value what such an expression yields, so the two must change together. Lookups run on the
 * connection's cached statements under StatementUse, with names bound as text.
 */
#include "engine/sqlite_schema.h"

#include <sqlite3.h>

#include <limits>

#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

// Joins a table name and the program's index name into the SQLite index name: "qzcla" and "IDX1"
// give "qzcla$IDX1"; ReadTableLayout strips the same prefix.
constexpr char kIndexNameSeparator = '$';

// The declared type up to its first "(" in upper case, and the first number
// inside the parentheses (0 when there is none).
void SplitDeclared(std::string_view declared, std::string* word, int* size) {
  // The word comes back trimmed and in lower case: "VARCHAR(40)" gives "varchar" and 40,
  // "NUMERIC(10,2)" gives "numeric" and 10, "DOUBLE PRECISION" gives "double precision" and 0.
  std::string_view head = declared.substr(0, declared.find('('));
  *word = ToLower(Trim(head));
  *size = 0;
  size_t open = declared.find('(');
  if (open != std::string_view::npos) {
    std::string_view rest = declared.substr(open + 1);
    rest = rest.substr(0, rest.find_first_of(",)"));
    // Sizes outside 1 to 999999, and text that is not an integer, leave the size at 0.
    if (std::optional<std::int64_t> n = ParseInteger(rest); n && *n > 0 && *n < 1000000) {
      *size = static_cast<int>(*n);
    }
  }
}

// The quoted identifiers that follow "ifnull(" in an index's SQL, in order:
// the fields of the key expressions this engine writes.
std::vector<std::string> KeyFieldsOfIndexSql(std::string_view sql) {
  std::vector<std::string> names;
  const std::string lower = ToLower(sql);
  size_t pos = 0;
  // The lower-cased copy is searched so ifnull matches in any letter case, but the name is read
  // from the original text so it keeps its case.
  while ((pos = lower.find("ifnull(", pos)) != std::string::npos) {
    pos += 7;
    while (pos < sql.size() && sql[pos] == ' ') ++pos;
    // An ifnull whose argument is not a double-quoted identifier adds no name.
    if (pos >= sql.size() || sql[pos] != '"') continue;
    std::string name;
    for (++pos; pos < sql.size(); ++pos) {
      if (sql[pos] == '"') {
        // A doubled quote inside the name stands for one quote, the form QuoteIdentifier writes.
        if (pos + 1 < sql.size() && sql[pos + 1] == '"') {
          name += '"';
          ++pos;
          continue;
        }
        break;
      }
      name += sql[pos];
    }
    names.push_back(std::move(name));
  }
  return names;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* p = sqlite3_column_text(stmt, column);
  // A NULL column reads as empty text.
  return p != nullptr ? reinterpret_cast<const char*>(p) : "";
}

}  // namespace

// The first index whose name matches in any letter case.
const IndexLayout* TableLayout::FindIndex(std::string_view index_name) const {
  for (const IndexLayout& index : indexes) {
    if (EqualsIgnoreCase(index.name, index_name)) return &index;
  }
  return nullptr;
}

// The position of the first field whose name matches in any letter case.
int TableLayout::FindField(std::string_view field_name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (EqualsIgnoreCase(fields[i].name, field_name)) return static_cast<int>(i);
  }
  return -1;
}

std::string DeclaredType(const FieldDef& def) {
  switch (def.type) {
    case FieldType::kText:
      // A text size of 0 or less is written as CHAR(1).
      return "CHAR(" + std::to_string(def.size > 0 ? def.size : 1) + ")";
    case FieldType::kInteger:
      return "INTEGER";
    case FieldType::kSmallInt:
      return "SMALLINT";
    case FieldType::kAutoInc:
      return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldType::kLogical:
      return "LOGICAL";
    case FieldType::kDate:
      return "DATE";
    case FieldType::kDateTime:
      return "TIMESTAMP";
    case FieldType::kFloat:
      return "DOUBLE";
    case FieldType::kMoney:
      return "MONEY";
    case FieldType::kBcd:
      return "NUMERIC";
    case FieldType::kMemo:
      return "TEXT";
    case FieldType::kBlob:
      return "BLOB";
  }
  // Reached only for a value outside the enumerators.
  return "BLOB";
}

FieldDef FieldFromDeclared(std::string name, std::string_view declared, bool is_rowid_alias) {
  FieldDef def;
  def.name = std::move(name);
  // The rowid column's declared type is not consulted, and it gets no size.
  if (is_rowid_alias) {
    def.type = FieldType::kAutoInc;
    return def;
  }
  std::string word;
  int size = 0;
  SplitDeclared(declared, &word, &size);
  if (word == "char" || word == "varchar" || word == "character" || word == "cichar" ||
      word == "nchar" || word == "nvarchar") {
    def.type = FieldType::kText;
    // A text type without a size, such as plain VARCHAR, gets size 1.
    def.size = size > 0 ? size : 1;
  } else if (word == "integer" || word == "int" || word == "bigint" || word == "autoinc") {
    // The word AUTOINC gives an auto-increment field even when the column is not the rowid.
    def.type = word == "autoinc" ? FieldType::kAutoInc : FieldType::kInteger;
  } else if (word == "smallint" || word == "shortint") {
    def.type = FieldType::kSmallInt;
  } else if (word == "logical" || word == "boolean" || word == "bool") {
    def.type = FieldType::kLogical;
  } else if (word == "date") {
    def.type = FieldType::kDate;
  } else if (word == "timestamp" || word == "datetime") {
    def.type = FieldType::kDateTime;
  } else if (word == "double" || word == "float" || word == "real" || word == "double precision") {
    def.type = FieldType::kFloat;
  } else if (word == "money" || word == "currency" || word == "curdouble") {
    def.type = FieldType::kMoney;
  } else if (word == "numeric" || word == "decimal" || word == "bcd") {
    def.type = FieldType::kBcd;
  } else if (word == "blob" || word == "binary" || word == "image" || word == "raw") {
    def.type = FieldType::kBlob;
  } else {
    def.type = FieldType::kMemo;  // TEXT, MEMO, CLOB, and what nothing else claims
  }
  return def;
}

std::string KeyExpression(const FieldDef& def) {
  const std::string column = QuoteIdentifier(def.name);
  // Null logicals sort as false, null numbers below every other integer and any other null as
  // empty text; a money field "Amount" gives ifnull("Amount",-9223372036854775808).
  if (def.type == FieldType::kLogical) return "ifnull(" + column + ",0)";
  if (IsNumberType(def.type)) return "ifnull(" + column + ",-9223372036854775808)";
  return "ifnull(" + column + ",'')";
}

Value KeyValue(FieldType type, const Value& v) {
  // A logical becomes the integer 0 or 1, a value with no boolean reading giving 0 as
  // ifnull(col,0) does for NULL.
  if (type == FieldType::kLogical) return Value{std::int64_t{ValueToBoolean(v).value_or(false)}};
  // Number values pass unchanged, an empty one becoming the smallest int64, the same substitute
  // KeyExpression writes.
  if (IsNumberType(type)) {
    if (std::holds_alternative<std::monostate>(v)) {
      return Value{std::numeric_limits<std::int64_t>::min()};
    }
    return v;
  }
  // Dates and date-times compare as their ISO text, as the column holds them.
  if (const base::Date* d = std::get_if<base::Date>(&v)) return Value{d->ToIso()};
  if (const base::DateTime* t = std::get_if<base::DateTime>(&v)) return Value{t->ToIso()};
  if (std::holds_alternative<std::monostate>(v)) return Value{std::string()};
  return v;
}

std::vector<std::string> CreateTableStatements(const TableDef& def, std::string_view schema) {
  // The table name drops a trailing .adt, so a TableDef named "qzcla.adt" makes table "qzcla".
  const std::string table = TableNameFromFileName(def.name);
  const std::string qualified = QuoteIdentifier(schema) + "." + QuoteIdentifier(table);
  int autoinc_count = 0;
  std::string create = "CREATE TABLE " + qualified + " (";
  for (size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& field = def.fields[i];
    // A second auto-increment field throws before any SQL is returned.
    if (field.type == FieldType::kAutoInc && ++autoinc_count > 1) {
      throw EngineError(kErrSql, 0,
                        "Table " + table + " has more than one auto-increment field");
    }
    if (i > 0) create += ", ";
    create += QuoteIdentifier(field.name) + " " + DeclaredType(field);
  }
  create += ")";
  std::vector<std::string> statements{create};

  for (const IndexDef& index : def.indexes) {
    std::string keys;
    size_t start = 0;
    // The key is field names split at ';': "Name;Age" gives two key expressions. Each piece, an
    // empty one included (as in "A;"), must name a field of the table, or the definition throws
    // kErrUnknownField.
    while (start <= index.key.size()) {
      size_t end = index.key.find(';', start);
      if (end == std::string::npos) end = index.key.size();
      std::string_view key_name = Trim(std::string_view(index.key).substr(start, end - start));
      start = end + 1;
      const FieldDef* field = nullptr;
      for (const FieldDef& f : def.fields) {
        if (EqualsIgnoreCase(f.name, key_name)) field = &f;
      }
      if (field == nullptr) {
        throw EngineError(kErrUnknownField, 0,
                          "Index " + index.name + " of table " + table + " names the field \"" +
                              std::string(key_name) + "\", which the table does not have");
      }
      if (!keys.empty()) keys += ", ";
      keys += KeyExpression(*field);
    }
    // SQLite takes the schema on the index name, not on the table, so the ON clause names the
    // table alone.
    statements.push_back(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
                         QuoteIdentifier(schema) + "." +
                         QuoteIdentifier(table + kIndexNameSeparator + index.name) + " ON " +
                         QuoteIdentifier(table) + " (" + keys + ")");
  }
  return statements;
}

std::shared_ptr<const TableLayout> ReadTableLayout(SqliteDatabase& db, const std::string& schema,
                                                   const std::string& name) {
  // A fresh layout is built on every call and handed out as shared and const.
  auto layout = std::make_shared<TableLayout>();
  layout->schema = schema;
  layout->name = name;
  layout->qualified = QuoteIdentifier(schema) + "." + QuoteIdentifier(name);

  {
    StatementUse columns(db, db.Cached(
        "SELECT name, type, pk, hidden FROM pragma_table_xinfo(?1, ?2) ORDER BY cid"));
    sqlite3_bind_text(columns.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(columns.get(), 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    struct Column {
      std::string name, type;
      int pk;
    };
    // The rowid-alias check needs the count of primary-key columns, so every column is listed
    // before any FieldDef is made.
    std::vector<Column> list;
    int pk_count = 0;
    while (columns.Step("Reading the fields of table " + name)) {
      if (sqlite3_column_int(columns.get(), 3) != 0) continue;  // generated column
      Column c{ColumnText(columns.get(), 0), ColumnText(columns.get(), 1),
               sqlite3_column_int(columns.get(), 2)};
      if (c.pk > 0) ++pk_count;
      list.push_back(std::move(c));
    }
    if (list.empty()) throw EngineError(kErrTableNotFound, 0, "Table " + name + " not found");
    for (Column& c : list) {
      // Only a column that is the sole primary key and declared exactly INTEGER (any case) becomes
      // the auto-increment field; with a composite key none does.
      const bool rowid_alias = c.pk == 1 && pk_count == 1 && EqualsIgnoreCase(c.type, "INTEGER");
      layout->fields.push_back(FieldFromDeclared(std::move(c.name), c.type, rowid_alias));
    }
  }
  for (const FieldDef& f : layout->fields) layout->quoted_fields.push_back(QuoteIdentifier(f.name));
  // -1 when no field has that name in any letter case.
  layout->date_modified = layout->FindField("Date Modified");

  struct IndexRow {
    std::string sql_name, sql;
    bool unique;
  };
  std::vector<IndexRow> index_rows;
  {
    StatementUse list(db, db.Cached(
        "SELECT l.name, l.\"unique\", s.sql FROM pragma_index_list(?1, ?2) AS l JOIN " +
        QuoteIdentifier(schema) + ".sqlite_schema AS s ON s.name = l.name ORDER BY l.name"));
    sqlite3_bind_text(list.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(list.get(), 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    while (list.Step("Reading the indexes of table " + name)) {
      IndexRow row{ColumnText(list.get(), 0), ColumnText(list.get(), 2),
                   sqlite3_column_int(list.get(), 1) != 0};
      if (row.sql.empty()) continue;  // made by SQLite itself for a UNIQUE constraint
      index_rows.push_back(std::move(row));
    }
  }
  // The index list is read in full and its statement reset before the per-index reads begin, so
  // only one of these statements runs at a time.
  for (IndexRow& row : index_rows) {
    IndexLayout index;
    index.sql_name = row.sql_name;
    index.unique = row.unique;
    // A name like "qzcla$IDX1" on table "QZCLA" becomes "IDX1"; the prefix match ignores case, and
    // a name without the prefix is kept whole.
    const std::string prefix = ToLower(name) + kIndexNameSeparator;
    index.name = ToLower(row.sql_name).rfind(prefix, 0) == 0 ? row.sql_name.substr(prefix.size())
                                                             : row.sql_name;
    std::vector<std::string> expression_fields = KeyFieldsOfIndexSql(row.sql);
    size_t next_expression = 0;
    StatementUse columns(db, db.Cached("SELECT cid, name FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno"));
    sqlite3_bind_text(columns.get(), 1, row.sql_name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(columns.get(), 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    bool usable = true;
    while (columns.Step("Reading the index " + row.sql_name)) {
      std::string field_name;
      // A plain column gives its field by column name; an expression (negative cid) takes the next
      // name found inside an ifnull, in order, so ifnull("Name",'') maps to field Name.
      if (sqlite3_column_int(columns.get(), 0) >= 0) {
        field_name = ColumnText(columns.get(), 1);
      } else if (next_expression < expression_fields.size()) {
        field_name = expression_fields[next_expression++];
      }
      int position = layout->FindField(field_name);
      if (position < 0) {
        usable = false;  // an expression this engine did not write: not an index it can walk
      } else {
        index.keys.push_back(position);
      }
    }
    // An index with any key part that maps to no field, or with no key parts, is left out of the
    // layout.
    if (usable && !index.keys.empty()) layout->indexes.push_back(std::move(index));
  }
  return layout;
}

std::optional<std::string> FindTableName(SqliteDatabase& db, const std::string& schema,
                                         std::string_view name) {
  // COLLATE NOCASE lets "QZCLA" find "qzcla"; when several stored names match, the first that is
  // not hidden is returned.
  StatementUse find(db, db.Cached("SELECT name FROM " + QuoteIdentifier(schema) +
                              ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
  sqlite3_bind_text(find.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  while (find.Step("Looking up table " + std::string(name))) {
    std::string found = ColumnText(find.get(), 0);
    if (!IsHiddenTableName(found)) return found;
  }
  return std::nullopt;
}

std::optional<std::string> FirstTableName(SqliteDatabase& db, const std::string& schema) {
  StatementUse find(db, db.Cached("SELECT name FROM " + QuoteIdentifier(schema) +
                              ".sqlite_schema WHERE type = 'table' ORDER BY rowid"));
  while (find.Step("Reading the tables of " + schema)) {
    std::string found = ColumnText(find.get(), 0);
    // Tables SQLite keeps for itself, such as sqlite_sequence, which AUTOINCREMENT creates, are
    // passed over along with the hidden ones.
    if (!IsHiddenTableName(found) && found.rfind("sqlite_", 0) != 0) return found;
  }
  return std::nullopt;
}

std::string TableNameFromFileName(std::string_view file_name) {
  std::string_view name = Trim(file_name);
  // Only a name longer than four characters loses the suffix, in any case: "QZCLA.ADT" gives
  // "QZCLA", while ".adt" alone stays.
  if (name.size() > 4 && EqualsIgnoreCase(name.substr(name.size() - 4), ".adt")) {
    name.remove_suffix(4);
  }
  return std::string(name);
}

}  // namespace emc::db
