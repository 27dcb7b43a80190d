#include "x12_837/ansi_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace emc::x12 {

namespace {

constexpr char kFormFeed = '\f';
constexpr std::size_t kHeaderLabelWidth = 20;
constexpr std::size_t kLoopWidth = 7;
// Large buffers: a run writes many short lines, and a claim's staging
// content usually fits in its buffer until the claim end copies it.
constexpr std::size_t kFileBufferSize = 1 << 16;

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, const char* action) {
  const int error = errno != 0 ? errno : EIO;
  throw std::system_error(error, std::generic_category(),
                          std::string(action) + " \"" + path.string() + "\"");
}

// Bytes that would end a segment, a line or a label early in the working
// file or in the file that is sent.
bool IsUnsafeInSegment(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '~';
}

std::FILE* OpenForWriting(const std::filesystem::path& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "w+b");
  if (file == nullptr) ThrowFileError(path, "Cannot create");
  std::setvbuf(file, nullptr, _IOFBF, kFileBufferSize);
  return file;
}

// Empties an open file and puts its position at the start.
void Empty(std::FILE* file, const std::filesystem::path& path) {
  errno = 0;
  if (std::fflush(file) != 0 || ::ftruncate(::fileno(file), 0) != 0) {
    ThrowFileError(path, "Cannot empty");
  }
  std::rewind(file);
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

TANSIFile::TANSIFile(bool secondary, std::filesystem::path emc_folder)
    : Secondary(secondary) {
  main_.path = emc_folder / kWorkingFileName;
  stages_[0].path = emc_folder / kStageAFileName;
  stages_[1].path = emc_folder / kStageBFileName;
  stages_[2].path = emc_folder / kStageCFileName;
}

TANSIFile::~TANSIFile() {
  // A run that opened its working file and did not close it leaves nothing
  // behind; without a working file of its own it leaves an earlier one alone.
  if (main_.file != nullptr) {
    Discard();
  } else {
    for (OutputFile& stage : stages_) {
      if (stage.file != nullptr) CloseAndErase(stage);
    }
  }
}

std::filesystem::path TANSIFile::MainFilePath() const { return main_.path; }

std::filesystem::path TANSIFile::StagePath(Target stage) const {
  const int index = StageIndex(stage);
  return index < 0 ? main_.path : stages_[index].path;
}

void TANSIFile::OpenMainFile() {
  if (main_.file != nullptr) std::fclose(main_.file);
  main_.file = nullptr;
  main_.file = OpenForWriting(main_.path);
}

void TANSIFile::OpenStages() {
  for (OutputFile& stage : stages_) {
    if (stage.file == nullptr) {
      stage.file = OpenForWriting(stage.path);
    } else {
      Empty(stage.file, stage.path);
    }
  }
}

void TANSIFile::CopyStage(Target stage) {
  OutputFile& from = FileOf(stage);
  errno = 0;
  if (std::fflush(from.file) != 0 || std::fseek(from.file, 0, SEEK_SET) != 0) {
    ThrowFileError(from.path, "Cannot read");
  }
  char buffer[kFileBufferSize];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, from.file);
    if (n > 0) Put(main_, std::string_view(buffer, n));
    if (n < sizeof buffer) {
      if (std::ferror(from.file)) ThrowFileError(from.path, "Cannot read");
      break;
    }
  }
}

void TANSIFile::CloseStages() {
  for (OutputFile& stage : stages_) {
    if (stage.file != nullptr) Empty(stage.file, stage.path);
  }
}

void TANSIFile::Close() {
  OutputFile& out = FileOf(Target::MainFile);
  errno = 0;
  const bool flushed = std::fflush(out.file) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(out.file) == 0;
  out.file = nullptr;
  for (OutputFile& stage : stages_) CloseAndErase(stage);
  if (!flushed || !closed) {
    // The end of the file is lost: it must not be sent.
    std::error_code ignored;
    std::filesystem::remove(out.path, ignored);
    if (flush_error != 0) errno = flush_error;
    ThrowFileError(out.path, "Cannot write");
  }
}

void TANSIFile::Discard() {
  CloseAndErase(main_);
  for (OutputFile& stage : stages_) CloseAndErase(stage);
}

void TANSIFile::WriteSegment(Target target, std::string_view label, std::string_view text) {
  ++SegmentCount;
  Write(target, label, text, true);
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
  ClaimTotalCharge = 0;
  ClaimPatientPaid = 0;
  ClaimPurchasedCost = 0;
  ClaimPurchasedAmount = 0;
  ClaimPrimaryPaid = 0;
  ClaimAllowed = 0;
  ClaimDeductible = 0;
  ClaimCopay = 0;
  ClaimAdjustment = 0;
}

TANSIFile::OutputFile& TANSIFile::FileOf(Target target) {
  const int index = StageIndex(target);
  OutputFile& out = index < 0 ? main_ : stages_[index];
  if (out.file == nullptr) {
    errno = EBADF;
    ThrowFileError(out.path, "Cannot write to unopened");
  }
  return out;
}

void TANSIFile::Write(Target target, std::string_view label, std::string_view text,
                      bool line_end) {
  OutputFile& out = FileOf(target);
  std::string_view safe_text = text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUnsafeInSegment(text[i])) {
      scratch_.assign(text);
      for (std::size_t j = i; j < scratch_.size(); ++j) {
        if (IsUnsafeInSegment(scratch_[j])) scratch_[j] = ' ';
      }
      safe_text = scratch_;
      break;
    }
  }
  Put(out, label);
  Put(out, safe_text);
  if (line_end) Put(out, "\r\n");
}

void TANSIFile::Put(OutputFile& out, std::string_view bytes) {
  if (bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
    ThrowFileError(out.path, "Cannot write");
  }
}

void TANSIFile::CloseAndErase(OutputFile& out) noexcept {
  if (out.file != nullptr) std::fclose(out.file);
  out.file = nullptr;
  std::error_code ignored;
  std::filesystem::remove(out.path, ignored);
}

}  // namespace emc::x12
