#include "x12_837/ansi_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "x12_837/segment_fit.h"
#include "base/file_modes.h"

namespace emc::x12 {

namespace {

constexpr char kFormFeed = '\f';
constexpr std::size_t kHeaderLabelWidth = 20;
constexpr std::size_t kLoopWidth = 7;

[[noreturn]] void ThrowFileError(int error, const char* action, const std::filesystem::path& path) {
  throw std::system_error(error != 0 ? error : EIO, std::generic_category(),
                          std::string(action) + " \"" + path.string() + "\"");
}

// Bytes that would end a segment, a line or a label early in the working
// file or in the file that is sent.
bool IsUnsafeInSegment(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '~';
}

int StageIndex(Target stage) {
  switch (stage) {
    case Target::StageA: return 0;
    case Target::StageB: return 1;
    case Target::StageC: return 2;
    case Target::MainFile: break;
  }
  return -1;
}

}  // namespace

// One of the four files of a run, written through a buffer of its own.
//
// A claim's staging content is small and is copied into the working file at
// the claim end. Copying it from the buffer, while the buffer still holds
// all of it, spares the claim end the round trip through the disk (write,
// seek, read, truncate for each of three files), which would otherwise cost
// more than writing the claim. Content beyond the buffer's size goes to the
// file and is read back from there.
class TANSIFile::OutputFile {
 public:
  explicit OutputFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~OutputFile() { CloseQuietly(); }

  const std::filesystem::path& path() const { return path_; }
  bool is_open() const { return fd_ >= 0; }

  // A new, empty file, replacing one of the same name.
  void Create() {
    CloseQuietly();
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                 base::ModeWithin(path_.parent_path(), 0666));
    if (fd_ < 0) ThrowFileError(errno, "Cannot create", path_);
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    written_ = 0;
  }

  void Append(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Spill();
  }

  // The file's content becomes empty.
  void Empty() {
    buffer_.clear();
    if (written_ > 0) {
      written_ = 0;
      if (::ftruncate(fd_, 0) != 0) ThrowFileError(errno, "Cannot empty", path_);
    }
  }

  // Appends the whole content of this file to `to`.
  void AppendTo(OutputFile& to) {
    char chunk[kBufferSize];
    for (off_t offset = 0; offset < written_;) {
      const std::size_t wanted =
          static_cast<std::size_t>(std::min<off_t>(written_ - offset, sizeof chunk));
      const ssize_t n = ::pread(fd_, chunk, wanted, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ThrowFileError(n < 0 ? errno : EIO, "Cannot read", path_);
      to.Append(std::string_view(chunk, static_cast<std::size_t>(n)));
      offset += n;
    }
    to.Append(buffer_);
  }

  // Writes what is buffered and closes the file; throws when the file's
  // content could not be written whole.
  void Close() {
    Spill();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) ThrowFileError(errno, "Cannot write", path_);
  }

  void CloseAndErase() noexcept {
    CloseQuietly();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void Spill() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      const ssize_t n = ::pwrite(fd_, rest.data(), rest.size(), written_);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowFileError(errno, "Cannot write", path_);
      rest.remove_prefix(static_cast<std::size_t>(n));
      written_ += n;
    }
    buffer_.clear();
  }

  void CloseQuietly() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    written_ = 0;
  }

  std::filesystem::path path_;
  int fd_ = -1;
  std::string buffer_;  // the content after the first written_ bytes
  off_t written_ = 0;   // bytes of the content already in the file
};

std::string HeaderLabel(std::string_view name) {
  std::string label(name.substr(0, kHeaderLabelWidth));
  label.resize(kHeaderLabelWidth, ' ');
  label.push_back(kFormFeed);
  return label;
}

std::string LoopLabel(std::string_view loop, std::string_view chart) {
  std::string label = "Loop";
  label.append(loop);
  if (loop.size() < kLoopWidth) label.append(kLoopWidth - loop.size(), ' ');
  for (char c : chart) label.push_back(IsUnsafeInSegment(c) ? ' ' : c);
  label.push_back(' ');
  label.push_back(kFormFeed);
  return label;
}

TANSIFile::TANSIFile(std::filesystem::path emc_folder)
    : main_(std::make_unique<OutputFile>(emc_folder / kWorkingFileName)),
      stages_{std::make_unique<OutputFile>(emc_folder / kStageAFileName),
              std::make_unique<OutputFile>(emc_folder / kStageBFileName),
              std::make_unique<OutputFile>(emc_folder / kStageCFileName)} {}

TANSIFile::~TANSIFile() {
  // A run that opened its working file and did not close it leaves nothing
  // behind; without a working file of its own it leaves an earlier one alone.
  if (main_->is_open()) {
    Discard();
  } else {
    for (auto& stage : stages_) {
      if (stage->is_open()) stage->CloseAndErase();
    }
  }
}

std::filesystem::path TANSIFile::MainFilePath() const { return main_->path(); }

std::filesystem::path TANSIFile::StagePath(Target stage) const {
  const int index = StageIndex(stage);
  return index < 0 ? main_->path() : stages_[index]->path();
}

void TANSIFile::OpenMainFile() {
  main_->Create();
  main_lines_ = 0;
}

void TANSIFile::OpenStages() {
  for (auto& stage : stages_) {
    if (stage->is_open()) {
      stage->Empty();
    } else {
      stage->Create();
    }
  }
  std::fill(std::begin(stage_lines_), std::end(stage_lines_), 0);
}

void TANSIFile::CopyStage(Target stage) {
  FileOf(stage).AppendTo(*main_);
  main_lines_ += stage_lines_[StageIndex(stage)];
}

void TANSIFile::CloseStages() {
  for (auto& stage : stages_) {
    if (stage->is_open()) stage->Empty();
  }
  std::fill(std::begin(stage_lines_), std::end(stage_lines_), 0);
}

void TANSIFile::Close() {
  OutputFile& out = FileOf(Target::MainFile);
  for (auto& stage : stages_) stage->CloseAndErase();
  try {
    out.Close();
  } catch (...) {
    // The end of the file is lost: it must not be sent.
    out.CloseAndErase();
    throw;
  }
}

void TANSIFile::Discard() {
  main_->CloseAndErase();
  for (auto& stage : stages_) stage->CloseAndErase();
}

void TANSIFile::WriteSegment(Target target, std::string_view label, std::string_view text) {
  ++SegmentCount;
  Write(target, label, text, true);
  if (kept_ != nullptr && target == Target::MainFile) {
    kept_->push_back({std::string(label), fitted_.text});
  }
}

void TANSIFile::WriteUncountedSegment(Target target, std::string_view label,
                                      std::string_view text) {
  Write(target, label, text, true);
}

void TANSIFile::WriteUnterminated(Target target, std::string_view label, std::string_view text) {
  Write(target, label, text, false);
}

void TANSIFile::Clear() {
  ClaimLineCount = 0;
  LineNumber = 0;
  HLCount = 0;
  SegmentCount = 0;
  ClearClaimMoney();
}

void TANSIFile::ClearClaimMoney() {
  ClaimTotalCharge = {};
  ClaimPatientPaid = {};
  ClaimPurchasedCost = {};
  ClaimPurchasedAmount = {};
  ClaimPrimaryPaid = {};
  ClaimAllowed = {};
  ClaimDeductible = {};
  ClaimCopay = {};
  ClaimAdjustment = {};
  ClaimAdjudicationDate.clear();
}

TANSIFile::OutputFile& TANSIFile::FileOf(Target target) {
  const int index = StageIndex(target);
  OutputFile& out = index < 0 ? *main_ : *stages_[index];
  if (!out.is_open()) ThrowFileError(EBADF, "Cannot write to unopened", out.path());
  return out;
}

void TANSIFile::Write(Target target, std::string_view label, std::string_view text,
                      bool line_end) {
  OutputFile& out = FileOf(target);
  FitSegment(text, fitted_);
  for (std::size_t element : fitted_.emptied_elements) {
    std::string where(label.substr(0, label.find('\f')));
    while (!where.empty() && where.back() == ' ') where.pop_back();
    UnwritableValues.push_back(
        {std::move(where), std::string(text.substr(0, text.find('*'))), element});
  }
  out.Append(label);
  out.Append(fitted_.text);
  if (!line_end) return;
  out.Append("\r\n");
  const int stage = StageIndex(target);
  ++(stage < 0 ? main_lines_ : stage_lines_[stage]);
}

}  // namespace emc::x12
