#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "reports/prepared_report.h"

namespace emc::reports {

namespace {

// The names of bands and texts and the font families come from a report's
// design, a few dozen of them: the file holds each as a number.
class NameTable {
 public:
  std::uint32_t IdOf(const std::string& name) {
    const auto [place, added] = ids_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (added) names_.push_back(name);
    return place->second;
  }
  const std::string& NameOf(std::uint32_t id) const {
    if (id >= names_.size()) throw std::runtime_error("report page file damaged");
    return names_[id];
  }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> ids_;
};

class PageWriter {
 public:
  PageWriter(NameTable& names, std::string& out) : names_(names), out_(out) {}

  void Page(const PreparedPage& page) {
    Count(page.bands.size());
    for (const PrintedBand& band : page.bands) {
      Name(band.name);
      Number(band.top);
      Number(band.height);
      Count(band.texts.size());
      for (const PrintedText& text : band.texts) {
        Name(text.name);
        Number(text.x);
        Number(text.y);
        Number(text.width);
        Number(text.height);
        Text(text.text);
        Name(text.font.family);
        Raw(text.font.points);
        Raw(static_cast<std::uint8_t>(text.font.bold));
        Raw(static_cast<std::uint8_t>(text.align));
      }
      Count(band.rules.size());
      for (const PrintedRule& rule : band.rules) {
        Number(rule.x);
        Number(rule.y);
        Number(rule.width);
      }
    }
  }

 private:
  template <typename T>
  void Raw(T value) {
    out_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Number(int value) { Raw(static_cast<std::int32_t>(value)); }
  void Count(std::size_t count) { Raw(static_cast<std::uint32_t>(count)); }
  void Name(const std::string& name) { Raw(names_.IdOf(name)); }
  void Text(const std::string& text) {
    Count(text.size());
    out_ += text;
  }

  NameTable& names_;
  std::string& out_;
};

class PageReader {
 public:
  PageReader(const NameTable& names, std::string_view in) : names_(names), in_(in) {}

  PreparedPage Page() {
    PreparedPage page;
    page.bands.resize(Count());
    for (PrintedBand& band : page.bands) {
      band.name = Name();
      band.top = Number();
      band.height = Number();
      band.texts.resize(Count());
      for (PrintedText& text : band.texts) {
        text.name = Name();
        text.x = Number();
        text.y = Number();
        text.width = Number();
        text.height = Number();
        text.text = Text();
        text.font.family = Name();
        text.font.points = Raw<double>();
        text.font.bold = Raw<std::uint8_t>() != 0;
        text.align = static_cast<Align>(Raw<std::uint8_t>());
      }
      band.rules.resize(Count());
      for (PrintedRule& rule : band.rules) {
        rule.x = Number();
        rule.y = Number();
        rule.width = Number();
      }
    }
    return page;
  }

 private:
  void Need(std::size_t bytes) const {
    if (in_.size() < bytes) throw std::runtime_error("report page file damaged");
  }
  template <typename T>
  T Raw() {
    Need(sizeof(T));
    T value;
    std::memcpy(&value, in_.data(), sizeof value);
    in_.remove_prefix(sizeof value);
    return value;
  }
  int Number() { return Raw<std::int32_t>(); }
  std::size_t Count() { return Raw<std::uint32_t>(); }
  std::string Name() { return names_.NameOf(Raw<std::uint32_t>()); }
  std::string Text() {
    const std::size_t size = Count();
    Need(size);
    std::string text(in_.substr(0, size));
    in_.remove_prefix(size);
    return text;
  }

  const NameTable& names_;
  std::string_view in_;
};

// The temporary file and the names of its pages; the copies of a report
// share it, each with its own list of pages (the file only grows).
struct PageFile {
  PageFile() : file(std::tmpfile()) {
    if (file == nullptr) throw std::runtime_error("no temporary file for the report's pages");
  }
  ~PageFile() { std::fclose(file); }
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  std::FILE* file;
  NameTable names;
  std::string buffer;  // one page on its way in or out
};

}  // namespace

struct PreparedPages::Spill {
  std::shared_ptr<PageFile> file = std::make_shared<PageFile>();
  std::vector<std::uint64_t> starts;  // each page's place in the file
  std::vector<std::uint64_t> sizes;
  // The pages read back, the latest last.
  mutable std::deque<std::pair<std::size_t, std::unique_ptr<PreparedPage>>> read_back;

  void Write(const PreparedPage& page) {
    std::string& bytes = file->buffer;
    bytes.clear();
    PageWriter(file->names, bytes).Page(page);
    if (std::fseek(file->file, 0, SEEK_END) != 0) Fail();
    const long start = std::ftell(file->file);
    if (start < 0 || std::fwrite(bytes.data(), 1, bytes.size(), file->file) != bytes.size()) Fail();
    starts.push_back(static_cast<std::uint64_t>(start));
    sizes.push_back(bytes.size());
  }

  const PreparedPage& Read(std::size_t index) const {
    for (const auto& [number, page] : read_back) {
      if (number == index) return *page;
    }
    std::string& bytes = file->buffer;
    bytes.resize(sizes[index]);
    if (std::fseek(file->file, static_cast<long>(starts[index]), SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file->file) != bytes.size()) {
      Fail();
    }
    if (read_back.size() == kPagesReadBack) read_back.pop_front();
    read_back.emplace_back(index,
                           std::make_unique<PreparedPage>(PageReader(file->names, bytes).Page()));
    return *read_back.back().second;
  }

  [[noreturn]] static void Fail() {
    throw std::runtime_error("the temporary file of a report's pages failed");
  }
};

PreparedPages::PreparedPages() = default;
PreparedPages::~PreparedPages() = default;
PreparedPages::PreparedPages(PreparedPages&&) noexcept = default;
PreparedPages& PreparedPages::operator=(PreparedPages&&) noexcept = default;

PreparedPages::PreparedPages(const PreparedPages& other)
    : count_(other.count_), held_(other.held_) {
  if (other.spill_) {
    spill_ = std::make_unique<Spill>();
    spill_->file = other.spill_->file;
    spill_->starts = other.spill_->starts;
    spill_->sizes = other.spill_->sizes;
  }
}

PreparedPages& PreparedPages::operator=(const PreparedPages& other) {
  if (this != &other) *this = PreparedPages(other);
  return *this;
}

const PreparedPage& PreparedPages::at(std::size_t index) const {
  if (index >= count_) throw std::out_of_range("report page " + std::to_string(index + 1));
  return spill_ ? spill_->Read(index) : held_[index];
}

void PreparedPages::push_back(PreparedPage page) {
  if (!spill_ && held_.size() < kPagesHeld) {
    held_.push_back(std::move(page));
  } else {
    if (!spill_) {
      spill_ = std::make_unique<Spill>();
      for (const PreparedPage& held : held_) spill_->Write(held);
      held_.clear();
      held_.shrink_to_fit();
    }
    spill_->Write(page);
  }
  ++count_;
}

}  // namespace emc::reports
