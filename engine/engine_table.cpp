// Table: a cursor over one table with index, range, filter, editing and a
// master/detail link.
//
// The cursor stands on a record by its place in the current index (key and
// rowid, see sqlite_cursor.h). Next reads ahead a batch of rows; the batch is
// dropped whenever anything on the connection changed since it was read, so
// a walk meets the records that were appended behind the cursor meanwhile.
// The batch grows from small (a key search usually reads a few records) to
// large (a walk reads them all). A key search reads the first few records
// of its key at once and keeps them as the batch, and First the first few
// records. A batch shorter than asked for ends the data set: inside a read
// snapshot a walk then ends there without asking again.
//
// A table of the practice has up to a few hundred fields, and a walk over
// it reads a few dozen of them. The table notes which fields the program
// reads; after its first records, the fetches read those fields alone. A
// record that was read so and then asked for another field is read whole
// by its rowid at that moment, and the fetches from then on read that
// field too. The fields read only grow: the set settles after the first
// records of each kind of walk.

#include "engine/engine_table.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/dataset_record.h"
#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/filter_sql.h"
#include "engine/sqlite_connection.h"
#include "engine/sqlite_cursor.h"
#include "engine/sqlite_row_writer.h"

namespace emc::db {

namespace {

constexpr int kFirstBatch = 8;
constexpr int kLargestBatch = 256;
// Key searches that a table remembers inside a read snapshot: enough for
// the diagnosis and procedure codes, carriers and providers a practice
// uses, which claim after claim looks up again.
constexpr size_t kRememberedSearches = 64;

// A hash of key values, for finding a remembered search.
struct KeyPartHash {
  std::size_t operator()(std::monostate) const { return 0; }
  std::size_t operator()(std::int64_t i) const { return std::hash<std::int64_t>()(i); }
  std::size_t operator()(double d) const { return std::hash<double>()(d); }
  std::size_t operator()(const std::string& text) const { return std::hash<std::string>()(text); }
  std::size_t operator()(bool b) const { return b ? 1 : 2; }
  std::size_t operator()(const base::Date& d) const {
    return static_cast<std::size_t>((d.year * 13 + d.month) * 32 + d.day);
  }
  std::size_t operator()(const base::DateTime& t) const {
    return (*this)(t.date) * 86'400'000u +
           static_cast<std::size_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 +
                                    t.millisecond);
  }
};

std::size_t KeyHash(const std::vector<Value>& key) {
  std::size_t hash = key.size();
  for (const Value& part : key) {
    hash ^= std::visit(KeyPartHash(), part) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  }
  return hash;
}
// Records a table lands on, reading every field, before its fetches read
// only the fields read so far: a short walk (and a small table) never
// narrows.
constexpr int kLandingsBeforeNarrowing = 64;

}  // namespace

struct Table::Impl {
  Impl(Table& table, Connection& c) : self(table), connection(c) {}

  Table& self;
  Connection& connection;
  std::string table_name;
  std::string index_name;
  std::string filter_text;
  bool filtered = false;
  bool stamps = true;

  // While open.
  std::shared_ptr<const TableLayout> layout;
  std::unique_ptr<TableCursor> cursor;
  const IndexLayout* index = nullptr;

  // The current record's place (its values are the data set's record).
  bool has_current = false;
  CursorPlace place;

  // Rows read ahead for Next, valid while the connection changed nothing.
  RowBuffer ahead;
  size_t ahead_next = 0;
  std::int64_t ahead_changes = -1;
  std::uint64_t ahead_epoch = 0;
  // A key search that read fewer rows than it asked for read every row of
  // its key: the rows read ahead end with the last of them. Past that row
  // no row shares its first `ahead_whole_key` key values, while the read
  // snapshot `ahead_snapshot` holds.
  size_t ahead_whole_key = 0;
  // A fetch that read fewer rows than it asked for read every row there
  // was: past the rows read ahead the data set ends, while the read
  // snapshot `ahead_snapshot` holds.
  bool ahead_to_end = false;
  std::uint64_t ahead_snapshot = 0;
  int batch = kFirstBatch;
  // The row of a search (first, last, key, rowid).
  RowBuffer found;

  // The fields the program has read (stored fields, by position), whether
  // that set grew since the fetches last chose their fields, and how many
  // records the table landed on since it was opened.
  std::vector<bool> read;
  bool read_grew = true;
  int landings = 0;
  // The fields the current record holds; nullptr when it holds all.
  std::shared_ptr<const ColumnSet> record_columns;
  // The whole current record, when a field it lacks is read.
  RowBuffer whole;

  // Key searches made inside a read snapshot: searching one of these keys
  // again lands on the record read then (or fails again) without reading.
  // They hold while the same snapshot is open, the cursor keeps its index,
  // range and filter, and nothing changed through the connection. The
  // slots are reused in turn, their storage with them.
  struct RememberedSearch {
    std::vector<Value> key;
    bool found = false;
    CursorPlace place;
    std::vector<Value> record;  // the stored fields
    std::shared_ptr<const ColumnSet> columns;  // those of them read
  };
  struct SearchValidity {
    std::uint64_t snapshot = 0;
    std::uint64_t shape = 0;
    std::int64_t changes = -1;
    std::uint64_t epoch = 0;
    bool operator==(const SearchValidity&) const = default;
  };
  std::vector<RememberedSearch> searches;
  size_t searches_held = 0;  // slots [0, searches_held) hold searches
  size_t next_search_slot = 0;
  std::unordered_map<std::size_t, size_t> search_slots;  // by KeyHash
  SearchValidity searches_validity;

  SearchValidity Now() {
    return {Db().read_snapshot(), cursor->shape(), Db().TotalChanges(), connection.impl().epoch};
  }

  // What the current record is known to be under the range and filter: the
  // first record of the data set, or the first of its leading
  // `first_of_key` key values. Like a remembered search, this holds inside
  // a read snapshot while the shape and the data stay; First, or a key
  // search for that key, then stays on the record without reading.
  bool first_of_all = false;
  size_t first_of_key = 0;
  SearchValidity first_validity;

  // After landing on a record read with the validity `read_at`.
  void KnowFirst(const SearchValidity& read_at, bool of_all, size_t key_count) {
    first_of_all = of_all;
    first_of_key = key_count;
    first_validity = read_at;
  }

  bool FirstKnown() {
    return has_current && first_validity.snapshot != 0 && first_validity == Now();
  }

  // Whether the current record is known to be the first with `key` (in
  // key form).
  bool KnownFirstOfKey(const std::vector<Value>& key) {
    return key.size() <= first_of_key && FirstKnown() && CurrentHasKey(key);
  }

  // Whether the current record's first key values are `key` (in key form).
  bool CurrentHasKey(const std::vector<Value>& key) {
    for (size_t i = 0; i < key.size(); ++i) {
      const int field = index->keys[i];
      if (KeyValue(layout->fields[field].type, self.Get(field)) != key[i]) return false;
    }
    return true;
  }

  // Stays on the current record as though the cursor had just landed there.
  void StayOnCurrent() {
    self.record().eof = false;
    self.MarkCalculatedDue();
    NotifyDetails();
  }

  // The remembered search of `key`; nullptr when there is none or none may
  // be trusted now (which forgets them all).
  const RememberedSearch* Remembered(const std::vector<Value>& key) {
    const SearchValidity now = Now();
    if (now != searches_validity) {
      ForgetSearches();
      searches_validity = now;
    }
    if (now.snapshot == 0) return nullptr;
    const auto slot = search_slots.find(KeyHash(key));
    if (slot == search_slots.end() || searches[slot->second].key != key) return nullptr;
    return &searches[slot->second];
  }

  void ForgetSearches() {
    searches_held = 0;
    next_search_slot = 0;
    search_slots.clear();
  }

  // Remembers a search just made (after Remembered found nothing for it).
  void Remember(std::vector<Value> key, bool found_it) {
    if (searches_validity.snapshot == 0) return;
    const size_t slot = next_search_slot;
    next_search_slot = (slot + 1) % kRememberedSearches;
    if (slot == searches.size()) searches.emplace_back();
    RememberedSearch& search = searches[slot];
    if (slot < searches_held) {
      const auto old = search_slots.find(KeyHash(search.key));
      if (old != search_slots.end() && old->second == slot) search_slots.erase(old);
    }
    searches_held = std::max(searches_held, slot + 1);
    search_slots[KeyHash(key)] = slot;
    search.key = std::move(key);
    search.found = found_it;
    if (found_it) {
      search.place = place;
      search.columns = record_columns;
      search.record.resize(StoredCount());
      CopyFields(self.record().values, search.record, record_columns.get());
    }
  }

  // Editing: the record as read by Edit, and the fields set since.
  std::vector<Value> original;
  std::vector<bool> assigned;

  Table* master = nullptr;
  std::string master_field;
  std::vector<Table*> details;

  SqliteDatabase& Db() { return connection.impl().Db(); }

  void RequireActive(std::string_view what) const {
    if (!self.active()) {
      throw EngineError(kErrNotActive, 0,
                        std::string(what) + " on table " + table_name + ", which is not open");
    }
  }

  void RequireIndex(std::string_view what) const {
    if (index == nullptr) {
      throw EngineError(kErrUnknownIndex, 0,
                        std::string(what) + " on table " + table_name + " needs an index");
    }
  }

  int StoredCount() const { return self.record().stored_field_count; }

  // Copies the stored fields of `columns` (all when nullptr).
  void CopyFields(const std::vector<Value>& from, std::vector<Value>& to,
                  const ColumnSet* columns) const {
    if (columns == nullptr) {
      std::copy(from.begin(), from.begin() + StoredCount(), to.begin());
    } else {
      for (int field : columns->fields) to[field] = from[field];
    }
  }

  // Before a fetch: once the table has landed on enough records, the
  // fetches read the fields read so far (all of them when that is all).
  void ChooseColumns() {
    if (!read_grew || landings < kLandingsBeforeNarrowing) return;
    read_grew = false;
    auto columns = std::make_shared<ColumnSet>();
    columns->includes = read;
    for (int i = 0; i < StoredCount(); ++i) {
      if (read[i]) columns->fields.push_back(i);
    }
    if (columns->fields.size() == static_cast<size_t>(StoredCount())) columns.reset();
    cursor->SetColumns(std::move(columns));
  }

  // Notes that field `index` is read, and reads the rest of the current
  // record when it lacks that field. A record gone meanwhile reads as
  // empty in the fields not read before.
  void Reading(int index) {
    if (index >= static_cast<int>(read.size())) return;  // calculated, or closed
    if (!read[index]) {
      read[index] = true;
      read_grew = true;
    }
    if (record_columns == nullptr || record_columns->includes[index]) return;
    std::vector<Value>& values = self.record().values;
    const bool found_row = cursor->FetchRowid(Db(), place.rowid, &whole);
    for (int i = 0; i < StoredCount(); ++i) {
      if (record_columns->includes[i]) continue;
      if (found_row) {
        std::swap(values[i], whole.value(0, i));
      } else {
        values[i] = Value{};
      }
    }
    record_columns.reset();
  }

  // Moving the cursor while editing posts the record first when a field was
  // set, and cancels the edit otherwise, as the platform does.
  void CheckBrowseMode() {
    const DataSetState state = self.record().state;
    if (state != DataSetState::kEdit && state != DataSetState::kInsert) return;
    if (std::find(assigned.begin(), assigned.end(), true) != assigned.end()) {
      self.Post();
    } else {
      self.Cancel();
    }
  }

  void DropAhead() {
    ahead_whole_key = 0;
    ahead_to_end = false;
    ahead.Clear();
    ahead_next = 0;
    batch = kFirstBatch;
  }

  // Makes row `row` of `rows` the current record. The values change places
  // with the record's old ones, whose storage the buffer then reuses.
  void Land(RowBuffer& rows, size_t row) {
    std::vector<Value>& values = self.record().values;
    first_of_all = false;
    first_of_key = 0;
    record_columns = rows.columns(row);
    if (record_columns == nullptr) {
      for (int i = 0; i < StoredCount(); ++i) std::swap(values[i], rows.value(row, i));
    } else {
      for (int field : record_columns->fields) std::swap(values[field], rows.value(row, field));
    }
    ++landings;
    place = rows.place(row);
    has_current = true;
    self.record().eof = false;
    self.MarkCalculatedDue();
    NotifyDetails();
  }

  // Makes a remembered search's record the current record. A cursor that
  // stands on it already keeps its record and the rows read ahead of it.
  void LandOn(const RememberedSearch& search) {
    if (!has_current || place.rowid != search.place.rowid) {
      first_of_all = false;
      first_of_key = 0;
      DropAhead();
      CopyFields(search.record, self.record().values, search.columns.get());
      record_columns = search.columns;
      place = search.place;
      has_current = true;
    }
    self.record().eof = false;
    self.MarkCalculatedDue();
    NotifyDetails();
  }

  void LandNowhere() {
    for (int i = 0; i < StoredCount(); ++i) self.record().values[i] = Value{};
    record_columns.reset();
    first_of_all = false;
    first_of_key = 0;
    has_current = false;
    self.record().eof = true;
    self.MarkCalculatedDue();
    NotifyDetails();
  }

  void NotifyDetails() {
    std::vector<Table*> followers = details;
    for (Table* detail : followers) detail->MasterMoved();
  }

  // The first record, with the few after it read ahead: a walk of a short
  // range (the lines of a claim) often reads no more.
  void GoFirst() {
    DropAhead();
    ChooseColumns();
    const SearchValidity read_at = Now();
    if (cursor->FetchFirst(Db(), kFirstBatch, &ahead)) {
      KeepAhead(read_at.snapshot, ahead.size() < static_cast<size_t>(kFirstBatch));
      Land(ahead, ahead_next++);
      KnowFirst(read_at, true, index != nullptr ? index->keys.size() : 0);
    } else {
      LandNowhere();
    }
  }

  // After a fetch into `ahead` inside the read snapshot `snapshot` (0 for
  // none); `to_end` when the fetch read every row there was.
  void KeepAhead(std::uint64_t snapshot, bool to_end) {
    ahead_next = 0;
    ahead_changes = Db().TotalChanges();
    ahead_epoch = connection.impl().epoch;
    ahead_to_end = to_end;
    ahead_snapshot = snapshot;
  }

  // Whether what a fetch told of the rows past those read ahead still
  // holds: it was read in the read snapshot that is open now.
  bool AheadSnapshotHolds() {
    return ahead_snapshot != 0 && ahead_snapshot == Db().read_snapshot();
  }

  // Lands on the row with `rowid` (under the current index); false when it
  // is gone.
  bool GoToRowid(std::int64_t rowid) {
    if (!cursor->FetchRowid(Db(), rowid, &found)) return false;
    DropAhead();
    Land(found, 0);
    return true;
  }

  // Values of the leading key fields in the form the index compares.
  std::vector<Value> KeyOf(const std::vector<Value>& values) const {
    if (values.size() > index->keys.size()) {
      throw EngineError(kErrWrongState, 0,
                        std::to_string(values.size()) + " key values for the index " +
                            index->name + " of table " + table_name + ", which has " +
                            std::to_string(index->keys.size()) + " fields");
    }
    std::vector<Value> key;
    for (size_t i = 0; i < values.size(); ++i) {
      const FieldDef& def = layout->fields[index->keys[i]];
      std::optional<Value> v = ToFieldValue(def, values[i]);
      if (!v) {
        throw EngineError(kErrTypeMismatch, 0,
                          "The key value \"" + ValueToText(values[i]) + "\" does not suit the " +
                              "field \"" + def.name + "\" of table " + table_name);
      }
      key.push_back(KeyValue(def.type, *v));
    }
    return key;
  }

  const IndexLayout* ResolveIndex(std::string_view name) const {
    if (name.empty()) return nullptr;
    const IndexLayout* found = layout->FindIndex(name);
    if (found == nullptr) {
      throw EngineError(kErrUnknownIndex, 0,
                        "Index \"" + std::string(name) + "\" not found in table " + table_name);
    }
    return found;
  }

  FilterSql Compile(std::string_view text) const {
    return CompileFilter(text, layout->fields, table_name);
  }

  void Unlink() {
    if (master != nullptr) {
      auto& list = master->impl_->details;
      list.erase(std::remove(list.begin(), list.end(), &self), list.end());
      master = nullptr;
    }
  }
};

Table::Table(Connection& connection) : impl_(std::make_unique<Impl>(*this, connection)) {}

Table::~Table() {
  try {
    Close();
  } catch (...) {
    // A destructor must not throw; closing only releases.
  }
  impl_->Unlink();
  for (Table* detail : std::vector<Table*>(impl_->details)) detail->impl_->master = nullptr;
}

void Table::SetTableName(std::string name) {
  if (active()) {
    throw EngineError(kErrWrongState, 0,
                      "The table name of " + impl_->table_name + " changed while it is open");
  }
  impl_->table_name = std::move(name);
}

const std::string& Table::table_name() const { return impl_->table_name; }

std::string Table::DisplayName() const { return "table " + impl_->table_name; }

Connection& Table::connection() { return impl_->connection; }

void Table::Open() {
  if (active()) return;
  Connection::Impl& c = impl_->connection.impl();
  std::shared_ptr<const TableLayout> layout = c.Open(impl_->table_name);
  try {
    impl_->layout = layout;
    impl_->index = impl_->ResolveIndex(impl_->index_name);
    impl_->cursor = std::make_unique<TableCursor>(layout);
    impl_->cursor->SetIndex(impl_->index);
    if (impl_->filtered) {
      FilterSql filter = impl_->Compile(impl_->filter_text);
      impl_->cursor->SetFilter(std::move(filter.sql), std::move(filter.params));
    }
  } catch (...) {
    c.Release(*layout);
    impl_->layout.reset();
    impl_->cursor.reset();
    impl_->index = nullptr;
    throw;
  }
  SetFieldDefs(layout->fields);
  impl_->assigned.assign(layout->fields.size(), false);
  impl_->read.assign(layout->fields.size(), false);
  impl_->read_grew = true;
  impl_->landings = 0;
  c.open_data_sets.push_back(this);
  record().state = DataSetState::kBrowse;
  if (impl_->master != nullptr && impl_->master->active()) {
    MasterMoved();
  } else {
    impl_->GoFirst();
  }
}

void Table::Close() {
  if (!active()) return;
  if (record().state != DataSetState::kBrowse) Cancel();
  Connection::Impl& c = impl_->connection.impl();
  c.Release(*impl_->layout);
  auto& open = c.open_data_sets;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  record().state = DataSetState::kInactive;
  record().eof = true;
  impl_->has_current = false;
  impl_->record_columns.reset();
  impl_->read.clear();
  impl_->DropAhead();
  impl_->ForgetSearches();
  impl_->searches_validity = {};
  impl_->cursor.reset();
  impl_->layout.reset();
  impl_->index = nullptr;
  std::fill(record().values.begin(), record().values.end(), Value{});
}

void Table::SetIndexName(std::string_view index_name) {
  if (!active()) {
    impl_->index_name = std::string(index_name);
    return;
  }
  impl_->CheckBrowseMode();
  const IndexLayout* index = impl_->ResolveIndex(index_name);
  impl_->index_name = std::string(index_name);
  impl_->index = index;
  impl_->cursor->SetIndex(index);  // also drops the range
  if (impl_->master != nullptr && impl_->master->active()) {
    MasterMoved();
  } else if (!impl_->has_current || !impl_->GoToRowid(impl_->place.rowid)) {
    impl_->GoFirst();
  }
}

const std::string& Table::index_name() const { return impl_->index_name; }

std::vector<std::string> Table::IndexFields() const {
  std::vector<std::string> names;
  if (impl_->index == nullptr) return names;
  for (int field : impl_->index->keys) names.push_back(impl_->layout->fields[field].name);
  return names;
}

void Table::First() {
  impl_->RequireActive("First");
  impl_->CheckBrowseMode();
  if (impl_->first_of_all && impl_->FirstKnown()) {
    impl_->StayOnCurrent();
    return;
  }
  impl_->GoFirst();
}

void Table::Next() {
  impl_->RequireActive("Next");
  impl_->CheckBrowseMode();
  if (!impl_->has_current) {
    impl_->GoFirst();
    return;
  }
  Impl& d = *impl_;
  SqliteDatabase& db = d.Db();
  const std::int64_t changes = db.TotalChanges();
  const std::uint64_t epoch = d.connection.impl().epoch;
  if (changes != d.ahead_changes || epoch != d.ahead_epoch) d.DropAhead();
  if (d.ahead_next >= d.ahead.size() && !(d.ahead_to_end && d.AheadSnapshotHolds())) {
    const size_t last_of_key = d.AheadSnapshotHolds() ? d.ahead_whole_key : 0;
    d.ahead_whole_key = 0;
    d.ahead.Clear();
    d.ChooseColumns();
    d.cursor->FetchAfter(db, d.place, d.batch, &d.ahead, last_of_key);
    d.KeepAhead(db.read_snapshot(), d.ahead.size() < static_cast<size_t>(d.batch));
    d.batch = std::min(d.batch * 4, kLargestBatch);
  }
  if (d.ahead_next < d.ahead.size()) {
    d.Land(d.ahead, d.ahead_next++);
  } else {
    record().eof = true;  // the cursor stays on the last record
  }
}

void Table::Last() {
  impl_->RequireActive("Last");
  impl_->CheckBrowseMode();
  impl_->DropAhead();
  impl_->ChooseColumns();
  if (impl_->cursor->FetchLast(impl_->Db(), &impl_->found)) {
    impl_->Land(impl_->found, 0);
  } else {
    impl_->LandNowhere();
  }
}

bool Table::IsEmpty() {
  impl_->RequireActive("IsEmpty");
  RowBuffer probe;
  return !impl_->cursor->FetchFirst(impl_->Db(), 1, &probe);
}

std::int64_t Table::RecordCount() {
  impl_->RequireActive("RecordCount");
  return impl_->cursor->Count(impl_->Db());
}

bool Table::FindKey(const std::vector<Value>& key) {
  impl_->RequireActive("FindKey");
  impl_->RequireIndex("FindKey");
  impl_->CheckBrowseMode();
  Impl& d = *impl_;
  std::vector<Value> key_values = d.KeyOf(key);
  const size_t key_count = key_values.size();
  if (d.KnownFirstOfKey(key_values)) {
    if (d.Remembered(key_values) == nullptr) d.Remember(std::move(key_values), true);
    d.StayOnCurrent();
    return true;
  }
  if (const Impl::RememberedSearch* search = d.Remembered(key_values)) {
    const Impl::SearchValidity read_at = d.Now();
    if (search->found) {
      d.LandOn(*search);
      d.KnowFirst(read_at, false, key_count);
    }
    return search->found;
  }
  // The search reads the records that follow under the same key too: a walk
  // over them (the lines of a claim) often comes next. All of them read
  // means the record after them has another key, where such a walk ends:
  // the first read past them fetches that one record alone. Else the walk
  // reads on in small batches first, as after First.
  d.ChooseColumns();
  const Impl::SearchValidity read_at = d.Now();
  const bool found = d.cursor->FetchKey(d.Db(), key_values, kFirstBatch, &d.found);
  if (found) {
    std::swap(d.ahead, d.found);
    d.KeepAhead(read_at.snapshot, false);  // the rows of one key: the data set goes on
    d.ahead_whole_key = d.ahead.size() < static_cast<size_t>(kFirstBatch) ? key_count : 0;
    d.batch = static_cast<int>(d.ahead.size()) < kFirstBatch ? 1 : kFirstBatch;
    d.Land(d.ahead, d.ahead_next++);
    d.KnowFirst(read_at, false, key_count);
  }
  d.Remember(std::move(key_values), found);
  return found;
}

bool Table::AtKey(const std::vector<Value>& key) {
  impl_->RequireActive("AtKey");
  impl_->RequireIndex("AtKey");
  if (!impl_->has_current || Eof()) return false;
  return impl_->CurrentHasKey(impl_->KeyOf(key));
}

void Table::SetRange(const std::vector<Value>& start, const std::vector<Value>& end) {
  impl_->RequireActive("SetRange");
  impl_->RequireIndex("SetRange");
  impl_->CheckBrowseMode();
  std::vector<Value> start_key = impl_->KeyOf(start);
  std::vector<Value> end_key = impl_->KeyOf(end);
  impl_->cursor->SetRange(std::move(start_key), std::move(end_key));
  impl_->GoFirst();
}

void Table::CancelRange() {
  if (!active()) return;
  impl_->CheckBrowseMode();
  impl_->cursor->SetRange({}, {});
  impl_->GoFirst();
}

void Table::SetFilter(std::string text) {
  if (impl_->filtered && active()) {
    impl_->CheckBrowseMode();
    FilterSql filter = impl_->Compile(text);  // a bad text changes nothing
    impl_->cursor->SetFilter(std::move(filter.sql), std::move(filter.params));
    impl_->filter_text = std::move(text);
    impl_->GoFirst();
  } else {
    impl_->filter_text = std::move(text);
  }
}

const std::string& Table::filter() const { return impl_->filter_text; }

void Table::AddFilterCondition(std::string_view condition) {
  if (Trim(condition).empty()) return;
  if (Trim(impl_->filter_text).empty()) {
    SetFilter(std::string(condition));
  } else {
    SetFilter(impl_->filter_text + " AND " + std::string(condition));
  }
}

void Table::SetFiltered(bool on) {
  if (on == impl_->filtered) return;
  if (!active()) {
    impl_->filtered = on;
    return;
  }
  impl_->CheckBrowseMode();
  if (on) {
    FilterSql filter = impl_->Compile(impl_->filter_text);
    impl_->cursor->SetFilter(std::move(filter.sql), std::move(filter.params));
  } else {
    impl_->cursor->SetFilter("", {});
  }
  impl_->filtered = on;
  impl_->GoFirst();
}

bool Table::filtered() const { return impl_->filtered; }

const Value& Table::Get(int index) {
  impl_->Reading(index);
  return DataSet::Get(index);
}

void Table::Set(int index, Value v) {
  DataSet::Set(index, std::move(v));
  if (index < record().stored_field_count) impl_->assigned[index] = true;
}

void Table::Edit() {
  impl_->RequireActive("Edit");
  if (record().state == DataSetState::kEdit) return;
  if (record().state == DataSetState::kInsert) {
    throw EngineError(kErrWrongState, 0, "Edit while appending to table " + impl_->table_name);
  }
  if (!impl_->has_current) {
    throw EngineError(kErrNoCurrentRecord, 0,
                      "Edit with no current record in table " + impl_->table_name);
  }
  if (!impl_->GoToRowid(impl_->place.rowid)) {
    throw EngineError(kErrRecordChanged, 0,
                      "The record of table " + impl_->table_name +
                          " was deleted by another user");
  }
  Record& r = record();
  impl_->original.assign(r.values.begin(), r.values.begin() + r.stored_field_count);
  impl_->assigned.assign(r.stored_field_count, false);
  r.state = DataSetState::kEdit;
}

void Table::Append() {
  impl_->RequireActive("Append");
  impl_->CheckBrowseMode();
  Record& r = record();
  for (int i = 0; i < r.stored_field_count; ++i) r.values[i] = Value{};
  impl_->record_columns.reset();
  impl_->assigned.assign(r.stored_field_count, false);
  r.state = DataSetState::kInsert;
  r.eof = false;
  MarkCalculatedDue();
}

void Table::Insert() { Append(); }

void Table::Post() {
  impl_->RequireActive("Post");
  Record& r = record();
  if (r.state != DataSetState::kEdit && r.state != DataSetState::kInsert) {
    throw EngineError(kErrWrongState, 0,
                      "Post without Edit or Append on table " + impl_->table_name);
  }
  Impl& d = *impl_;
  const int stamp = d.stamps ? d.layout->date_modified : -1;
  if (stamp >= 0) {
    r.values[stamp] = ToFieldValue(r.fields[stamp], Value{d.connection.Now()}).value_or(Value{});
  }
  std::int64_t rowid = d.place.rowid;
  {
    // The copies of the values go before the row is read back, so that a
    // long text (a run's billed lines) is not held once more meanwhile.
    std::vector<ColumnValue> set, expected;
    for (int i = 0; i < r.stored_field_count; ++i) {
      if (d.assigned[i] || i == stamp) set.push_back({i, r.values[i]});
      // Another user's stamp is no conflict: every post changes it.
      if (r.state == DataSetState::kEdit && d.assigned[i] && i != stamp) {
        expected.push_back({i, d.original[i]});
      }
    }
    SqliteDatabase& db = d.Db();
    if (r.state == DataSetState::kInsert) {
      rowid = InsertRow(db, *d.layout, set);
    } else if (!set.empty() && !UpdateRow(db, *d.layout, rowid, set, expected)) {
      throw EngineError(kErrRecordChanged, 0,
                        "The record of table " + d.table_name +
                            " was changed by another user since it was read for editing");
    }
  }
  r.state = DataSetState::kBrowse;
  d.assigned.assign(r.stored_field_count, false);
  if (!d.GoToRowid(rowid)) d.LandNowhere();
}

void Table::Cancel() {
  Impl& d = *impl_;
  Record& r = record();
  if (r.state == DataSetState::kEdit) {
    std::copy(d.original.begin(), d.original.end(), r.values.begin());
    r.state = DataSetState::kBrowse;
    MarkCalculatedDue();
  } else if (r.state == DataSetState::kInsert) {
    r.state = DataSetState::kBrowse;
    if (!d.has_current || !d.GoToRowid(d.place.rowid)) d.LandNowhere();
  }
  d.assigned.assign(r.stored_field_count, false);
}

void Table::Delete() {
  impl_->RequireActive("Delete");
  Impl& d = *impl_;
  if (record().state == DataSetState::kInsert) {
    Cancel();
    return;
  }
  if (record().state == DataSetState::kEdit) Cancel();
  if (!d.has_current) {
    throw EngineError(kErrNoCurrentRecord, 0,
                      "Delete with no current record in table " + d.table_name);
  }
  SqliteDatabase& db = d.Db();
  DeleteRow(db, *d.layout, d.place.rowid);
  d.DropAhead();
  d.found.Clear();
  d.cursor->FetchAfter(db, d.place, 1, &d.found);
  if (!d.found.empty()) {
    d.Land(d.found, 0);
  } else if (d.cursor->FetchLast(db, &d.found)) {
    d.Land(d.found, 0);
    record().eof = true;  // the deleted record was the last one
  } else {
    d.LandNowhere();
  }
}

void Table::SetStampsDateModified(bool on) { impl_->stamps = on; }

void Table::GotoCurrent(const Table& other) {
  impl_->RequireActive("GotoCurrent");
  const Impl& o = *other.impl_;
  if (!other.active() || !o.has_current) {
    throw EngineError(kErrNoCurrentRecord, 0,
                      "GotoCurrent to " + o.table_name + ", which has no current record");
  }
  if (o.layout->qualified != impl_->layout->qualified) {
    throw EngineError(kErrWrongState, 0,
                      "GotoCurrent from table " + impl_->table_name + " to another table, " +
                          o.table_name);
  }
  impl_->CheckBrowseMode();
  if (!impl_->GoToRowid(o.place.rowid)) {
    throw EngineError(kErrNoCurrentRecord, 0,
                      "The record of " + o.table_name + " is gone from table " +
                          impl_->table_name);
  }
}

void Table::SetMaster(Table* master, std::string master_field) {
  impl_->Unlink();
  impl_->master = master;
  impl_->master_field = std::move(master_field);
  if (master != nullptr) {
    master->impl_->details.push_back(this);
    try {
      MasterMoved();
    } catch (...) {
      impl_->Unlink();  // a link that cannot work would fail every move of the master
      throw;
    }
  } else {
    CancelRange();
  }
}

void Table::MasterMoved() {
  Table* master = impl_->master;
  if (master == nullptr || !active() || !master->active()) return;
  impl_->RequireIndex("A master/detail link");
  Value value = master->FieldByName(impl_->master_field).AsValue();
  SetRange({value}, {value});
}

}  // namespace emc::db
