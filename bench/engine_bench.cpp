// The table engine against plain prepared SQLite statements doing the same
// work, on a claims-shaped table of 100,000 rows with about 60 fields:
//   - key searches on the index "IDXRECEIVER1PROVIDER";
//   - a filtered walk of the whole table in that index's order, reading
//     every field of every row that passes.
// The plain statements use the same expression index the engine made, so the
// difference is what the engine layer costs.
//
//   build/bench/engine_bench --benchmark_min_time=2

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using emc::db::Connection;
using emc::db::Field;
using emc::db::FieldDef;
using emc::db::FieldType;
using emc::db::Table;
using emc::db::TableDef;
using emc::db::Value;

constexpr int kRows = 100000;
constexpr char kPassword[] = "bench-admin";
constexpr char kFilter[] = "Claim Status 1 = \"1\" AND Primary Billing Method = \"E\"";
constexpr char kIndexSql[] = "\"qzcla$IDXRECEIVER1PROVIDER\"";
constexpr char kKeyOrder[] =
    "ifnull(\"EMC Receiver 1\",''), ifnull(\"Provider\",''), ifnull(\"Insurance Carrier 1\",'')";

std::string Receiver(int i) { return "R" + std::to_string(i % 5); }
std::string Provider(int i) { return "P" + std::to_string(i / 5 % 20); }
std::string Carrier(int i) { return "I" + std::to_string(i / 100 % 50); }

TableDef ClaimsShape() {
  TableDef def;
  def.name = "qzcla";
  auto add = [&](std::string name, FieldType type, int size = 0) {
    def.fields.push_back(FieldDef{std::move(name), type, size});
  };
  add("Claim Number", FieldType::kAutoInc);
  add("Chart Number", FieldType::kText, 8);
  add("Case Number", FieldType::kInteger);
  for (int n = 1; n <= 3; ++n) {
    add("EMC Receiver " + std::to_string(n), FieldType::kText, 5);
    add("Insurance Carrier " + std::to_string(n), FieldType::kText, 5);
    add("Claim Status " + std::to_string(n), FieldType::kText, 1);
    add("Batch Number " + std::to_string(n), FieldType::kInteger);
    add("Initial Billing Date " + std::to_string(n), FieldType::kDate);
  }
  add("Provider", FieldType::kText, 5);
  add("Primary Billing Method", FieldType::kText, 1);
  add("Secondary Billing Method", FieldType::kText, 1);
  add("Tertiary Billing Method", FieldType::kText, 1);
  add("Primary Billing Date", FieldType::kDateTime);
  add("Secondary Billing Date", FieldType::kDateTime);
  add("Primary Submission Count", FieldType::kSmallInt);
  add("Secondary Submission Cnt", FieldType::kSmallInt);
  add("Billing Code", FieldType::kText, 3);
  add("Date Created", FieldType::kDate);
  add("Date Modified", FieldType::kDateTime);
  add("User Code", FieldType::kText, 10);
  add("Referring Provider", FieldType::kText, 5);
  add("Facility", FieldType::kText, 5);
  add("Local Use A", FieldType::kText, 30);
  add("Local Use B", FieldType::kText, 30);
  add("Prior Authorization #", FieldType::kText, 20);
  add("Total Charges", FieldType::kMoney);
  add("Amount Paid", FieldType::kMoney);
  add("Balance", FieldType::kBcd);
  add("Units", FieldType::kFloat);
  add("Hold", FieldType::kLogical);
  add("Accepted", FieldType::kLogical);
  add("Outside Lab", FieldType::kLogical);
  add("Emergency", FieldType::kLogical);
  add("Attorney", FieldType::kText, 5);
  add("Notes", FieldType::kMemo);
  for (int n = 1; n <= 15; ++n) add("Extra " + std::to_string(n), FieldType::kText, 12);
  def.indexes = {
      {"PRIMARY", "CLAIM NUMBER", true},
      {"IDXCHARTCASE", "CHART NUMBER;CASE NUMBER", false},
      {"IDXRECEIVER1PROVIDER", "EMC RECEIVER 1;PROVIDER;INSURANCE CARRIER 1", false},
  };
  return def;
}

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

// Fills the table with plain SQL in one transaction (the benchmarks only
// read it).
void Fill(const std::string& path, const TableDef& def) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db), db, "open");
  std::string columns, slots;
  for (size_t i = 1; i < def.fields.size(); ++i) {
    columns += (i > 1 ? ", \"" : "\"") + def.fields[i].name + "\"";
    slots += (i > 1 ? ", ?" : "?") + std::to_string(i);
  }
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, ("INSERT INTO qzcla (" + columns + ") VALUES (" + slots + ")").c_str(),
                           -1, &insert, nullptr),
        db, "prepare");
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  std::mt19937 random(7);
  for (int row = 0; row < kRows; ++row) {
    for (size_t i = 1; i < def.fields.size(); ++i) {
      const FieldDef& f = def.fields[i];
      const int p = static_cast<int>(i);
      std::string text;
      if (f.name == "EMC Receiver 1") {
        text = Receiver(row);
      } else if (f.name == "Provider") {
        text = Provider(row);
      } else if (f.name == "Insurance Carrier 1") {
        text = Carrier(row);
      } else if (f.name == "Claim Status 1") {
        text = row % 2 == 0 ? "1" : "2";
      } else if (f.name == "Primary Billing Method") {
        text = row % 3 == 0 ? "P" : "E";
      }
      switch (f.type) {
        case FieldType::kText:
          if (text.empty()) text = (f.name + std::to_string(random() % 1000)).substr(0, f.size);
          sqlite3_bind_text(insert, p, text.c_str(), -1, SQLITE_TRANSIENT);
          break;
        case FieldType::kMemo:
          sqlite3_bind_text(insert, p, "@K3 a note of some length for the claim", -1, SQLITE_STATIC);
          break;
        case FieldType::kInteger:
        case FieldType::kSmallInt:
          sqlite3_bind_int(insert, p, static_cast<int>(random() % 1000));
          break;
        case FieldType::kMoney:
        case FieldType::kBcd:
        case FieldType::kFloat:
          sqlite3_bind_double(insert, p, static_cast<double>(random() % 100000) / 100.0);
          break;
        case FieldType::kLogical:
          sqlite3_bind_int(insert, p, static_cast<int>(random() % 2));
          break;
        case FieldType::kDate:
          sqlite3_bind_text(insert, p, "2026-03-14", -1, SQLITE_STATIC);
          break;
        case FieldType::kDateTime:
          sqlite3_bind_text(insert, p, "2026-03-14 10:31:00.000", -1, SQLITE_STATIC);
          break;
        default:
          sqlite3_bind_null(insert, p);
      }
    }
    Check(sqlite3_step(insert), db, "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
}

// One practice for all benchmarks, made at the first use.
struct Practice {
  Practice() {
    char name[] = "/tmp/emc-engine-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    folder = name;
    dictionary = folder + "/qzddf.add";
    Connection::CreateDictionary(dictionary, kPassword);
    {
      Connection c;
      Connect(c);
      c.CreateTable(def);
    }
    Fill(dictionary, def);
  }
  ~Practice() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Connect(Connection& c) const {
    c.SetPath(dictionary);
    c.SetUserName("ADSSYS");
    c.SetPassword(kPassword);
    c.Connect();
  }

  TableDef def = ClaimsShape();
  std::string folder, dictionary;
};

const Practice& ThePractice() {
  static Practice practice;
  return practice;
}

std::vector<std::vector<Value>> SearchKeys() {
  std::vector<std::vector<Value>> keys;
  for (int i = 0; i < 997; ++i) {
    const int row = (i * 7919) % kRows;
    keys.push_back({Receiver(row), Provider(row), Carrier(row)});
  }
  return keys;
}

// Reads every field of the current record the way a program does.
void ReadEveryField(std::vector<Field>& fields) {
  for (Field& f : fields) {
    switch (f.def().type) {
      case FieldType::kInteger:
      case FieldType::kSmallInt:
      case FieldType::kAutoInc:
        benchmark::DoNotOptimize(f.AsInteger());
        break;
      case FieldType::kFloat:
      case FieldType::kMoney:
      case FieldType::kBcd:
        benchmark::DoNotOptimize(f.AsFloat());
        break;
      case FieldType::kLogical:
        benchmark::DoNotOptimize(f.AsBoolean());
        break;
      case FieldType::kDate:
        benchmark::DoNotOptimize(f.AsDate());
        break;
      case FieldType::kDateTime:
        benchmark::DoNotOptimize(f.AsDateTime());
        break;
      default: {
        std::string text = f.AsString();
        benchmark::DoNotOptimize(text);
      }
    }
  }
}

// The same reading on a plain statement's row: every column into a value.
void ReadEveryColumn(sqlite3_stmt* stmt, std::vector<Value>& row) {
  const int n = sqlite3_column_count(stmt);
  row.resize(n);
  for (int i = 0; i < n; ++i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        row[i] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        break;
      case SQLITE_FLOAT:
        row[i] = sqlite3_column_double(stmt, i);
        break;
      case SQLITE_NULL:
        row[i] = std::monostate{};
        break;
      default:
        row[i] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
    }
  }
  benchmark::DoNotOptimize(row.data());
}

sqlite3* OpenPlain() {
  sqlite3* db = nullptr;
  Check(sqlite3_open_v2(ThePractice().dictionary.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
        db, "open");
  // The same tuning the engine gives its connections.
  Check(sqlite3_exec(db, "PRAGMA mmap_size=268435456; PRAGMA cache_size=-16384", nullptr, nullptr,
                     nullptr),
        db, "tuning");
  return db;
}

void BM_EngineFindKey(benchmark::State& state) {
  Connection c;
  ThePractice().Connect(c);
  Table claims(c);
  claims.SetTableName("qzcla");
  claims.SetIndexName("idxReceiver1Provider");
  claims.Open();
  const std::vector<std::vector<Value>> keys = SearchKeys();
  size_t i = 0;
  benchmark::IterationCount found = 0;
  for (auto _ : state) {
    found += claims.FindKey(keys[i++ % keys.size()]);
  }
  if (found != state.iterations()) state.SkipWithError("a key was not found");
}
BENCHMARK(BM_EngineFindKey)->Unit(benchmark::kMicrosecond);

void BM_PlainFindKey(benchmark::State& state) {
  sqlite3* db = OpenPlain();
  sqlite3_stmt* stmt = nullptr;
  Check(sqlite3_prepare_v2(db,
                           (std::string("SELECT rowid, * FROM qzcla INDEXED BY ") + kIndexSql +
                            " WHERE ifnull(\"EMC Receiver 1\",'') = ?1 AND ifnull(\"Provider\",'') = ?2"
                            " AND ifnull(\"Insurance Carrier 1\",'') = ?3 ORDER BY rowid LIMIT 1")
                               .c_str(),
                           -1, &stmt, nullptr),
        db, "prepare");
  const std::vector<std::vector<Value>> keys = SearchKeys();
  std::vector<Value> row;
  size_t i = 0;
  benchmark::IterationCount found = 0;
  for (auto _ : state) {
    const std::vector<Value>& key = keys[i++ % keys.size()];
    for (int k = 0; k < 3; ++k) {
      const std::string& text = std::get<std::string>(key[k]);
      sqlite3_bind_text(stmt, k + 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      ReadEveryColumn(stmt, row);
      ++found;
    }
    sqlite3_reset(stmt);
  }
  if (found != state.iterations()) state.SkipWithError("a key was not found");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_PlainFindKey)->Unit(benchmark::kMicrosecond);

void BM_EngineFilteredWalk(benchmark::State& state) {
  Connection c;
  ThePractice().Connect(c);
  Table claims(c);
  claims.SetTableName("qzcla");
  claims.SetIndexName("IDXRECEIVER1PROVIDER");
  claims.SetFilter(kFilter);
  claims.SetFiltered(true);
  claims.Open();
  std::vector<Field> fields;
  for (const FieldDef& def : claims.fields()) fields.push_back(claims.FieldByName(def.name));
  std::int64_t rows = 0;
  for (auto _ : state) {
    for (claims.First(); !claims.Eof(); claims.Next()) {
      ReadEveryField(fields);
      ++rows;
    }
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
}
BENCHMARK(BM_EngineFilteredWalk)->Unit(benchmark::kMillisecond);

void BM_PlainFilteredWalk(benchmark::State& state) {
  sqlite3* db = OpenPlain();
  sqlite3_stmt* stmt = nullptr;
  Check(sqlite3_prepare_v2(db,
                           (std::string("SELECT rowid, * FROM qzcla INDEXED BY ") + kIndexSql +
                            " WHERE ifnull(\"Claim Status 1\",'') = ?1 AND"
                            " ifnull(\"Primary Billing Method\",'') = ?2 ORDER BY " + kKeyOrder +
                            ", rowid")
                               .c_str(),
                           -1, &stmt, nullptr),
        db, "prepare");
  std::vector<Value> row;
  std::int64_t rows = 0;
  for (auto _ : state) {
    sqlite3_bind_text(stmt, 1, "1", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, "E", -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ReadEveryColumn(stmt, row);
      ++rows;
    }
    sqlite3_reset(stmt);
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_PlainFilteredWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
